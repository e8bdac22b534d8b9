/*
 * Compares two offsets of local time from UTC, both in seconds and negative when behind UTC, and
 * words a difference as one line; a clock wrapper keeps the first reading, a value that comparison
 * can take.
 */
#include "app/time_zone_check.h"

#include <cstdlib>

namespace xav {
namespace {

constexpr long kSecondsPerHour = 3600;

// 1 hour, 5 hours, 30 minutes, 5:30 hours.
std::string Duration(long seconds) {
  // The sign goes first, since callers pass negative offsets and differences; otherwise hours and
  // minutes would both come out negative.
  seconds = std::labs(seconds);
  const long hours = seconds / kSecondsPerHour;
  const long minutes = seconds % kSecondsPerHour / 60;
  // Leftover seconds are dropped, so 45 seconds reads as 0 hours.
  if (minutes == 0) return std::to_string(hours) + (hours == 1 ? " hour" : " hours");
  if (hours == 0) return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
  return std::to_string(hours) + ":" + (minutes < 10 ? "0" : "") + std::to_string(minutes) + " hours";
}

// Where local time stands, given local time minus UTC.
std::string Placed(long offset_seconds) {
  if (offset_seconds == 0) return "at UTC";
  return Duration(offset_seconds) + (offset_seconds < 0 ? " behind UTC" : " ahead of UTC");
}

}  // namespace

std::optional<std::string> TimeZoneMismatch(const Configuration& configuration, const LocalTime& reading) {
  if (!reading.utc_offset_seconds) return std::nullopt;
  // XAV.CNF gives the hours to add to the local hour for UTC.
  const long configured = -UtcOffsetHours(configuration) * kSecondsPerHour;
  const long system = *reading.utc_offset_seconds;
  if (configured == system) return std::nullopt;
  // Adding 5 hours for UTC gives -18000; against a system offset of -14400 the times are 1 hour
  // off.
  return "XAV.CNF's time zone puts local time " + Placed(configured) + ", the system's clock puts it " +
         Placed(system) + ": the UTC times written are " + Duration(configured - system) + " off";
}

LocalTime FirstReadingClock::Now() {
  const LocalTime now = clock_.Now();
  // Later calls still return the current time.
  if (!first_reading_) first_reading_ = now;
  return now;
}

}  // namespace xav
