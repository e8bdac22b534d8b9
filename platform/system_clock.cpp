/*
 * Reads the current time and breaks it into local calendar fields.
 */
#include "platform/system_clock.h"

#include <ctime>

namespace xav {

LocalTime SystemClock::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  // tm counts years from 1900 and months from 0: 126 and 11 become 2026 and 12.
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,  parts.tm_hour,
                   parts.tm_min,         parts.tm_sec,     parts.tm_gmtoff};
}

}  // namespace xav
