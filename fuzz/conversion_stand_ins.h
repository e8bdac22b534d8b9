#pragma once
// What the conversion targets give the conversion in place of a window and
// the system clock: a view that keeps Text1 and the boxes shown, and a
// clock that stands still.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/text_keeping_view.h"
#include "platform/clock.h"

namespace xav::fuzz {

struct ShownBox {
  std::string title;
  std::string text;
};

// Keeps Text1 as the window would, and every box shown.
class KeepingView final : public TextKeepingView {
 public:
  void MessageShown(const Message& message) override {
    boxes.push_back({std::string(message.title), std::string(message.text)});
  }

  std::vector<ShownBox> boxes;
};

class StillClock final : public Clock {
 public:
  LocalTime Now() override { return {2026, 12, 22, 14, 35, 10}; }
};

}  // namespace xav::fuzz
