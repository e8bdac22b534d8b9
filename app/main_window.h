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

class MainWindow final : public EditorView {
 public:
  MainWindow(forms::Desktop& desktop, FileSystem& files);

  // Load first; when it fails the window is never shown. Otherwise the
  // window is shown and its events run the handlers until Unload, or
  // until input ends.
  void Run(EditorEvents& events);

  // ConversionView
  void SetPointerBusy(bool busy) override;
  void ShowActiveFile(std::string_view name) override;
  void SetStatusCaption(std::string_view caption) override;
  void SetStatusVisible(bool visible) override;
  void ClearText() override;
  void AppendText(std::string_view text) override;
  std::size_t TextLength() const override;
  void KeepTextTail(std::size_t count) override;
  void SetFileListPattern(std::string_view pattern) override;
  void RefreshFileList() override;
  void FocusExitButton() override;
  void Beep() override;
  void ShowMessageBox(std::string_view title, std::string_view text) override;
  // EditorView
  void ShowTextTop() override;
  void SetConvertCaption(std::string_view caption) override;
  void SetActiveFileCaption(std::string_view caption) override;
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
  std::string active_file_;
};

}  // namespace xav
