#pragma once
// The window Editor: its controls as the layout table gives them, the
// EditorView that the handlers draw through, and the event loop that hands
// the controls' events to the handlers.
#include <optional>
#include <string>
#include <string_view>

#include "app/editor_events.h"
#include "app/editor_view.h"
#include "platform/file_system.h"
#include "platform/forms/command_button.h"
#include "platform/forms/desktop.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form_window.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"

namespace xav {

inline constexpr std::string_view kEditorCaption = "SKYVANE - CompuServe Aviation Weather Conversion";

// Blue title bars on a blue desktop filled with the medium shade: set at
// start-up before anything is drawn, and again when Editor loads.
inline constexpr forms::Appearance kEditorAppearance{forms::palette::kBlue, forms::palette::kBlue,
                                                     forms::cp437::kMediumShade};

void ApplyEditorAppearance(forms::Desktop& desktop);

// A usage request, before any window exists: a beep, the box on the
// desktop, and a cleared screen once it is dismissed.
void ShowUsage(forms::Desktop& desktop, std::string_view title, std::string_view text);

// The window Editor and its controls, under the names the system has
// always given them:
//
//   control      member        what it is
//   Text1        text1_        the text box: the capture after Load, a file
//                              shown from the file list, a conversion's
//                              progress and then its summary
//   PARSEDATcmd  convert_      the Convert button (Alt+C); after Load its
//                              caption names the capture
//   PRINTcmd     print_        the Print button (Alt+P): prints the active file
//   QUITcmd      quit_         the Exit button (Alt+X); it has the focus after
//                              every conversion
//   File1        file1_        the file list: the .DAT files and the capture;
//                              a double-click or Enter shows the file
//   Label1       label1_       the active file's name
//   Label2       label2_       the "View Files" heading above File1
//   Label3       label3_       the "Active File" heading above Label1
//   ConvLabel    conv_label_   the status label: what a conversion, a view
//                              or a print is doing; hidden when none runs
//
// The window shows what happens in the handlers (EditorView) on these
// controls, and hands the controls' events to the handlers.
class MainWindow final : public EditorView {
 public:
  MainWindow(forms::Desktop& desktop, FileSystem& files);

  // Load first; when it fails the window is never shown. Otherwise the
  // window is shown and its events run the handlers until Unload, or
  // until input ends.
  void Run(EditorEvents& events);

  // ConversionView
  void ConversionRequested() override;
  void ConvertingUnguarded(std::string_view why) override;
  void ConversionStarted(std::string_view capture_file_name) override;
  void LineEchoed(std::string_view text) override;
  void StepStarted(ConversionStep step) override;
  void TextReplaced(std::string_view text) override;
  void ReportLineListed(std::string_view text) override;
  void MessageShown(const Message& message) override;
  void SummaryShown(std::string_view summary) override;
  void ConversionEnded(ConversionOutcome outcome) override;
  // EditorView
  void CaptureLoadStarted() override;
  void CaptureLoaded(std::string_view capture_file_name) override;
  void FileViewStarted() override;
  void FileTextRead(std::string_view piece) override;
  void FileViewEnded(std::optional<std::string_view> shown) override;
  void PrintStarted() override;
  void PrintEnded() override;
  std::string ActiveFileName() const override { return active_file_; }
  std::optional<std::string> SelectedFileName() const override;
  void Unload() override;

  const forms::Window& editor() const { return editor_; }
  const forms::CommandButton& quit_button() const { return quit_; }
  const forms::TextBox& text1() const { return text1_; }
  const forms::CommandButton& convert_button() const { return convert_; }
  const forms::FileListBox& file1() const { return file1_; }
  const forms::CommandButton& print_button() const { return print_; }
  const forms::Label& label1() const { return label1_; }
  const forms::Label& label2() const { return label2_; }
  const forms::Label& label3() const { return label3_; }
  const forms::Label& conv_label() const { return conv_label_; }

 private:
  forms::Desktop& desktop_;
  forms::Window editor_;
  // Declared in the tab order, which is the order they join the window.
  forms::TextBox text1_;
  forms::CommandButton convert_;
  forms::CommandButton quit_;
  forms::FileListBox file1_;
  forms::CommandButton print_;
  forms::Label label1_;
  forms::Label label2_;
  forms::Label label3_;
  forms::Label conv_label_;
  std::string active_file_;  // ActiveFileName: what Print prints
};

// The capture's name as the Convert button and Label1 show it after Load:
// whole when it has at most 12 characters, else its last 12.
std::string ShortCaptureName(std::string_view capture_file_name);

}  // namespace xav
