#pragma once
// A view without a screen that keeps what the window's text box would hold
// and which file is active, and lets everything else pass: what the batch
// converter shows is built on it, and so are the stand-ins of the tests,
// benchmarks and fuzz targets. A view that shows boxes overrides
// MessageShown.
#include <optional>
#include <string>
#include <string_view>

#include "app/editor_view.h"
#include "app/text1_echo.h"

namespace xav {

class TextKeepingView : public EditorView {
 public:
  // ConversionView
  void ConversionRequested() override {}
  void ConvertingUnguarded(std::string_view) override {}
  void ConversionStarted(std::string_view capture_file_name) override {
    active_file_ = std::string(capture_file_name);
    text_.clear();
  }
  void LineEchoed(std::string_view text) override {
    text_.append(text);
    text_.erase(0, text_.size() - KeptAfterEcho(text_.size()));
  }
  void StepStarted(ConversionStep) override {}
  void TextReplaced(std::string_view text) override { text_.assign(text); }
  void ReportLineListed(std::string_view text) override { text_.append(text); }
  void MessageShown(const Message&) override {}
  void SummaryShown(std::string_view summary) override { text_.assign(summary); }
  void ConversionEnded(ConversionOutcome) override {}

  // EditorView
  void CaptureLoadStarted() override { text_.clear(); }
  void CaptureLoaded(std::string_view capture_file_name) override { active_file_ = std::string(capture_file_name); }
  void FileViewStarted() override { text_.clear(); }
  void FileTextRead(std::string_view piece) override { text_.append(piece); }
  void FileViewEnded(std::optional<std::string_view> shown) override {
    if (shown) active_file_ = std::string(*shown);
  }
  void PrintStarted() override {}
  void PrintEnded() override {}
  std::string ActiveFileName() const override { return active_file_; }
  std::optional<std::string> SelectedFileName() const override { return std::nullopt; }
  void Unload() override {}

  // What the text box holds.
  const std::string& text() const { return text_; }

 protected:
  std::string text_;
  std::string active_file_;
};

}  // namespace xav
