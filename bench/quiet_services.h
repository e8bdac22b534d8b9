#pragma once
// Services for running parts of the conversion outside a program: a view
// that shows nothing and a clock that stands still.
#include "app/text_keeping_view.h"
#include "platform/clock.h"

namespace xav::bench {

// Keeps Text1 as the window would, so that echo trimming runs as it does
// behind a real window.
class NullView final : public TextKeepingView {};

class StillClock final : public Clock {
 public:
  LocalTime Now() override { return {2026, 12, 22, 14, 35, 10}; }
};

}  // namespace xav::bench
