#pragma once
// Whether XAV.CNF's time zone agrees with the system's. The conversion
// turns the local clock into UTC with XAV.CNF's codes alone, so where the
// system's local time stands elsewhere from UTC, every UTC time in the
// files written is off by the difference; xavcis-convert says so.
#include <optional>
#include <string>

#include "convert/configuration.h"
#include "platform/clock.h"

namespace xav {

// One line (without a line end) saying how XAV.CNF and the system's clock
// place local time against UTC, and how far off the UTC times written
// are; nothing when they agree, or when the reading does not know its
// offset.
std::optional<std::string> TimeZoneMismatch(const Configuration& configuration, const LocalTime& reading);

// A clock that keeps its first reading: the one a conversion's report
// header is written with.
class FirstReadingClock final : public Clock {
 public:
  explicit FirstReadingClock(Clock& clock) : clock_(clock) {}
  LocalTime Now() override;
  const std::optional<LocalTime>& first_reading() const { return first_reading_; }

 private:
  Clock& clock_;
  std::optional<LocalTime> first_reading_;
};

}  // namespace xav
