#pragma once
// The local clock, as the reports show it: time of day hh:mm:ss (24-hour),
// date mm-dd-yyyy, and the seconds since midnight; and, where the clock
// knows it, how far that local time stands from UTC.
#include <optional>
#include <string>

namespace xav {

struct LocalTime {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59 (60 in a leap second)
  // Local time minus UTC when this reading was taken, in seconds (-18000
  // for US Eastern standard time); empty when the clock cannot tell.
  std::optional<long> utc_offset_seconds = std::nullopt;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
};

// The C library's local time, so TZ applies (and faketime reaches it),
// with the offset from UTC that TZ gives for it.
class SystemClock final : public Clock {
 public:
  LocalTime Now() override;
};

std::string TimeOfDayText(const LocalTime& t);  // 14:35:10
std::string DateText(const LocalTime& t);       // 12-22-2026
long SecondsSinceMidnight(const LocalTime& t);

}  // namespace xav
