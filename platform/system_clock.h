#pragma once
// The system's clock behind the Clock interface.
#include "platform/clock.h"

namespace xav {

// The C library's local time, so TZ applies (and faketime reaches it),
// with the offset from UTC that TZ gives for it.
class SystemClock final : public Clock {
 public:
  LocalTime Now() override;
};

}  // namespace xav
