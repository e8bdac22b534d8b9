#pragma once
// What the conversion targets give the conversion in place of a window and
// the system clock: a view that keeps Text1 and the boxes shown, and a
// clock that stands still.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor_view.h"
#include "platform/clock.h"

namespace xav::fuzz {

struct ShownBox {
  std::string title;
  std::string text;
};

class KeepingView final : public EditorView {
 public:
  void SetPointerBusy(bool) override {}
  void ShowActiveFile(std::string_view) override {}
  void SetStatusCaption(std::string_view) override {}
  void SetStatusVisible(bool) override {}
  void ClearText() override { text.clear(); }
  void AppendText(std::string_view more) override { text.append(more); }
  std::size_t TextLength() const override { return text.size(); }
  void KeepTextTail(std::size_t count) override {
    if (text.size() > count) text.erase(0, text.size() - count);
  }
  void ShowTextTop() override {}
  void SetFileListPattern(std::string_view) override {}
  void RefreshFileList() override {}
  void FocusExitButton() override {}
  void Beep() override {}
  void ShowMessageBox(std::string_view title, std::string_view box_text) override {
    boxes.push_back({std::string(title), std::string(box_text)});
  }
  void SetConvertCaption(std::string_view) override {}
  void SetActiveFileCaption(std::string_view) override {}
  std::string ActiveFileName() const override { return {}; }
  std::optional<std::string> SelectedFileName() const override { return std::nullopt; }
  void Unload() override {}

  std::string text;
  std::vector<ShownBox> boxes;
};

class StillClock final : public Clock {
 public:
  LocalTime Now() override { return {2026, 12, 22, 14, 35, 10}; }
};

}  // namespace xav::fuzz
