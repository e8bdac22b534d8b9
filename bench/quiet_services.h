#pragma once
// Services for running parts of the conversion outside a program: a view
// that shows nothing and a clock that stands still.
#include "convert/conversion_view.h"
#include "platform/clock.h"

namespace xav::bench {

// Keeps only the length of Text1, so that echo trimming runs as it does
// behind a real window.
class NullView final : public ConversionView {
 public:
  void SetPointerBusy(bool) override {}
  void ShowActiveFile(std::string_view) override {}
  void SetStatusCaption(std::string_view) override {}
  void SetStatusVisible(bool) override {}
  void ClearText() override { length_ = 0; }
  void AppendText(std::string_view text) override { length_ += text.size(); }
  std::size_t TextLength() const override { return length_; }
  void KeepTextTail(std::size_t count) override {
    if (length_ > count) length_ = count;
  }
  void ShowTextTop() override {}
  void SetFileListPattern(std::string_view) override {}
  void RefreshFileList() override {}
  void FocusExitButton() override {}
  void Beep() override {}
  void ShowMessageBox(std::string_view, std::string_view) override {}

 private:
  std::size_t length_ = 0;
};

class StillClock final : public Clock {
 public:
  LocalTime Now() override { return {2026, 12, 22, 14, 35, 10}; }
};

}  // namespace xav::bench
