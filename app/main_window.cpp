#include "app/main_window.h"

#include <initializer_list>

namespace xav {
namespace {

using forms::Rect;
using forms::TextColours;

constexpr TextColours kWindowColours{7, 0};
constexpr TextColours kText1Colours{15, 0};
constexpr TextColours kButtonColours{7, 0};
constexpr TextColours kFileListColours{1, 15};
constexpr TextColours kLabel1Colours{1, 15};
constexpr TextColours kHeadingColours{7, 0};
constexpr TextColours kConvLabelColours{7, 4};

}  // namespace

void ApplyEditorAppearance(forms::Desktop& desktop) { desktop.SetAppearance(kEditorAppearance); }

void ShowUsage(forms::Desktop& desktop, std::string_view title, std::string_view text) {
  desktop.Beep();
  desktop.ShowMessageBox(title, text);
  desktop.ClearScreen();
}

MainWindow::MainWindow(forms::Desktop& desktop, FileSystem& files)
    : desktop_(desktop),
      editor_(desktop, kEditorCaption, kWindowColours),
      text1_(Rect{2, 0, 17, 60}, kText1Colours, "Text1"),
      convert_(Rect{20, 0, 3, 47}, kButtonColours, "&Convert to \"Skyvane\" MET Reports"),
      quit_(Rect{20, 65, 3, 12}, kButtonColours, "E&xit"),
      file1_(Rect{7, 61, 12, 16}, kFileListColours, files, "*.*"),
      print_(Rect{20, 49, 3, 11}, kButtonColours, "&Print"),
      label1_(Rect{2, 61, 3, 16}, kLabel1Colours, "Label1"),
      label2_(Rect{6, 63, 1, 12}, kHeadingColours, "View Files"),
      label3_(Rect{1, 63, 1, 12}, kHeadingColours, "Active File"),
      conv_label_(Rect{1, 1, 1, 22}, kConvLabelColours, "Converting...", /*visible=*/false) {
  for (forms::Control* control : std::initializer_list<forms::Control*>{
           &text1_, &convert_, &quit_, &file1_, &print_, &label1_, &label2_, &label3_, &conv_label_}) {
    editor_.Add(*control);
  }
}

void MainWindow::Run(EditorEvents& events) {
  quit_.SetOnClick([&events] { events.ExitClick(); });
  convert_.SetOnClick([&events] { events.ConvertClick(); });
  file1_.SetOnActivate([&events] { events.FileDoubleClick(); });
  print_.SetOnClick([&events] { events.PrintClick(); });

  ApplyEditorAppearance(desktop_);
  if (events.Load()) {
    editor_.Show();
    editor_.Run();
  }
  // The handlers are done with: no control may reach them any more.
  for (forms::CommandButton* button : {&quit_, &convert_, &print_}) button->SetOnClick({});
  file1_.SetOnActivate({});
}

void MainWindow::SetPointerBusy(bool busy) { desktop_.SetPointerBusy(busy); }

void MainWindow::ShowActiveFile(std::string_view name) {
  active_file_ = std::string(name);
  label1_.SetCaption(name);
}

void MainWindow::SetStatusCaption(std::string_view caption) { conv_label_.SetCaption(caption); }
void MainWindow::SetStatusVisible(bool visible) { conv_label_.SetVisible(visible); }

void MainWindow::ClearText() { text1_.Clear(); }
void MainWindow::ShowTextTop() { text1_.ScrollTo(0); }
void MainWindow::AppendText(std::string_view text) { text1_.Append(text); }
std::size_t MainWindow::TextLength() const { return text1_.size(); }
void MainWindow::KeepTextTail(std::size_t count) { text1_.KeepTail(count); }

void MainWindow::SetFileListPattern(std::string_view pattern) { file1_.SetPattern(pattern); }
void MainWindow::RefreshFileList() { file1_.Refresh(); }
std::optional<std::string> MainWindow::SelectedFileName() const { return file1_.selected(); }

void MainWindow::FocusExitButton() { editor_.Focus(quit_); }
void MainWindow::Beep() { desktop_.Beep(); }
void MainWindow::ShowMessageBox(std::string_view title, std::string_view text) {
  desktop_.ShowMessageBox(title, text);
}

void MainWindow::SetConvertCaption(std::string_view caption) { convert_.SetCaption(caption); }
void MainWindow::SetActiveFileCaption(std::string_view caption) { label1_.SetCaption(caption); }

void MainWindow::Unload() { editor_.Close(); }

}  // namespace xav
