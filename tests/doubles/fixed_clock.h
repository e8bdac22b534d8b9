#pragma once
#include "platform/clock.h"

namespace xav::test {

// A clock that stands still at the time the test sets.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(LocalTime now = {2026, 12, 22, 14, 35, 10}) : now_(now) {}
  LocalTime Now() override { return now_; }
  void Set(LocalTime now) { now_ = now; }

 private:
  LocalTime now_;
};

}  // namespace xav::test
