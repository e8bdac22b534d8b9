#pragma once
// The batch converter's stand-in for the window: it keeps Text1 so that the
// summary can be printed, writes every message box (and a beep before it)
// to the error stream, and lets the other effects pass.
#include <functional>
#include <string>

#include "app/editor_view.h"
#include "convert/conversion_driver.h"

namespace xav {

class BatchView final : public EditorView {
 public:
  // Where the boxes go, each at once as it is shown: the program's
  // standard error, or whatever a caller collects them in.
  using TextSink = std::function<void(std::string_view text)>;

  // A failure box is followed by its failure's detail, handed to
  // show_detail (when there is one); a conversion without the guard
  // against a second one says so through it too, before it starts.
  explicit BatchView(TextSink errors, std::function<void(std::string_view detail)> show_detail = {})
      : errors_(std::move(errors)), show_detail_(std::move(show_detail)) {}

  void SetPointerBusy(bool) override {}
  void ShowActiveFile(std::string_view name) override { active_file_ = std::string(name); }
  void SetStatusCaption(std::string_view) override {}
  void SetStatusVisible(bool) override {}
  void ClearText() override { text_.clear(); }
  void AppendText(std::string_view text) override { text_.append(text); }
  std::size_t TextLength() const override { return text_.size(); }
  void KeepTextTail(std::size_t count) override;
  void SetFileListPattern(std::string_view) override {}
  void RefreshFileList() override {}
  void FocusExitButton() override {}
  void Beep() override;
  void ShowMessageBox(std::string_view title, std::string_view text) override;
  void ShowFailureBox(std::string_view title, std::string_view text, const Failure& failure) override;
  void ConvertingUnguarded(std::string_view why) override;
  void ShowTextTop() override {}
  void SetConvertCaption(std::string_view) override {}
  void SetActiveFileCaption(std::string_view) override {}
  std::string ActiveFileName() const override { return active_file_; }
  std::optional<std::string> SelectedFileName() const override { return std::nullopt; }
  void Unload() override {}

  const std::string& text() const { return text_; }

 private:
  TextSink errors_;
  std::function<void(std::string_view)> show_detail_;
  std::string text_;
  std::string active_file_;
};

// Text with its CR LF line ends as plain newlines.
std::string WithNewlines(std::string_view text);

// The exit status of the batch converter after a conversion: 0 converted,
// 1 failed ("DOPAR"), 3 stopped at the line limit, 4 converted with a
// decoder's failure box, 5 another conversion held the directory.
int BatchExitStatus(const ConversionResult& result);

}  // namespace xav
