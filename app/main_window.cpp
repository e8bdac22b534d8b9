#include "app/main_window.h"

#include <initializer_list>

#include "app/text1_echo.h"
#include "text/text_rules.h"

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

// What ConvLabel says while each step of a conversion runs.
std::string_view StepCaption(ConversionStep step) {
  switch (step) {
    case ConversionStep::kDecoding: return "Decoding...";
    case ConversionStep::kScanning: return "Scanning Array...";
    case ConversionStep::kUpdating: return "Updating MET Files...";
  }
  return {};
}

// File1 after Load and after a conversion: the .DAT files and the capture.
std::string FileListPattern(std::string_view capture_file_name) { return "*.DAT;" + std::string(capture_file_name); }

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
  for (forms::Control* control : std::initializer_list<forms::Control*>{&text1_, &convert_, &quit_, &file1_, &print_,
                                                                        &label1_, &label2_, &label3_, &conv_label_}) {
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

// A conversion: the busy pointer while it waits for the directory; the
// capture as the active file and ConvLabel over the steps; the echo kept
// short at every echo; the focus on QUITcmd at its end, and the file list
// listed afresh after a completed one only.
void MainWindow::ConversionRequested() { desktop_.SetPointerBusy(true); }

// The window converts as it always did, without a word.
void MainWindow::ConvertingUnguarded(std::string_view) {}

void MainWindow::ConversionStarted(std::string_view capture_file_name) {
  active_file_ = std::string(capture_file_name);
  label1_.SetCaption(capture_file_name);
  conv_label_.SetCaption("Reading...");
  conv_label_.SetVisible(true);
  text1_.Clear();
}

void MainWindow::LineEchoed(std::string_view text) {
  text1_.Append(text);
  text1_.KeepTail(KeptAfterEcho(text1_.size()));
}

void MainWindow::StepStarted(ConversionStep step) { conv_label_.SetCaption(StepCaption(step)); }

void MainWindow::TextReplaced(std::string_view text) {
  text1_.Clear();
  text1_.Append(text);
}

void MainWindow::ReportLineListed(std::string_view text) { text1_.Append(text); }

void MainWindow::MessageShown(const Message& message) {
  if (message.beep) desktop_.Beep();
  desktop_.ShowMessageBox(message.title, message.text);
}

void MainWindow::SummaryShown(std::string_view summary) {
  TextReplaced(summary);
  text1_.ScrollTo(0);  // the summary is read from its first line
}

void MainWindow::ConversionEnded(ConversionOutcome outcome) {
  if (outcome == ConversionOutcome::kBusy) {
    // Nothing of the window changed but the pointer.
    desktop_.SetPointerBusy(false);
    return;
  }
  if (outcome == ConversionOutcome::kCompleted) {
    file1_.SetPattern(FileListPattern(active_file_));
    file1_.Refresh();
  }
  conv_label_.SetVisible(false);
  editor_.Focus(quit_);
  desktop_.SetPointerBusy(false);
}

void MainWindow::CaptureLoadStarted() { text1_.Clear(); }

void MainWindow::CaptureLoaded(std::string_view capture_file_name) {
  file1_.SetPattern(FileListPattern(capture_file_name));  // a new pattern lists the files
  text1_.ScrollTo(0);                                     // the intro lines tell the user what to do
  active_file_ = std::string(capture_file_name);
  const std::string short_name = ShortCaptureName(capture_file_name);
  convert_.SetCaption("&Convert \"" + short_name + "\" into MET Reports");
  label1_.SetCaption(short_name);
}

// Viewing a file: ConvLabel says "Reading..." and stays, with an empty
// caption, once it is done.
void MainWindow::FileViewStarted() {
  conv_label_.SetCaption("Reading...");
  conv_label_.SetVisible(true);
  desktop_.SetPointerBusy(true);
  text1_.Clear();
}

void MainWindow::FileTextRead(std::string_view piece) { text1_.Append(piece); }

void MainWindow::FileViewEnded(std::optional<std::string_view> shown) {
  if (shown) {
    text1_.ScrollTo(0);
    active_file_ = std::string(*shown);
    label1_.SetCaption(*shown);
  }
  desktop_.SetPointerBusy(false);
  conv_label_.SetCaption("");
}

void MainWindow::PrintStarted() {
  desktop_.SetPointerBusy(true);
  conv_label_.SetCaption("Printing...");
  conv_label_.SetVisible(true);
}

void MainWindow::PrintEnded() {
  conv_label_.SetCaption("");
  conv_label_.SetVisible(false);
  desktop_.SetPointerBusy(false);
}

std::optional<std::string> MainWindow::SelectedFileName() const { return file1_.selected(); }

void MainWindow::Unload() { editor_.Close(); }

std::string ShortCaptureName(std::string_view capture_file_name) { return std::string(Right(capture_file_name, 12)); }

}  // namespace xav
