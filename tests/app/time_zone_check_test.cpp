/*
 * Checks the line that warns when the configured time zone and the system's clock disagree, and
 * the clock wrapper that remembers its first reading. TimeZoneMismatch sets the offset given by
 * two configuration codes against the one in a clock reading, and returns a line only where they
 * differ.
 */
#include "app/time_zone_check.h"

#include <gtest/gtest.h>

#include "tests/doubles/fixed_clock.h"

namespace xav {
namespace {

constexpr long kHour = 3600;

TEST(TimeZoneMismatch, SaysHowFarOffTheUtcTimesAreWhereTheSystemDisagrees) {
  // The two sides have opposite signs: the codes give hours behind UTC, while system_offset is
  // negative there. Codes 2 and 1 mean 5 hours behind, so a system at +1 hour is 6 hours off. In
  // the last row 6 hours against 5:30 is 21600 - 19800 = 1800 seconds, told as 30 minutes.
  struct Case {
    const char* time_zone_code;
    const char* daylight_code;
    std::optional<long> system_offset;  // local time minus UTC
    const char* line;                   // nullptr: none
  } cases[] = {
      {"2", "1", -5 * kHour, nullptr},  // the sample's US Eastern on a machine in New York, winter
      {"4", "2", -8 * kHour, nullptr},
      {"x", "", -4 * kHour, nullptr},  // any other code counts as 4 hours
      {"2", "1", std::nullopt, nullptr},
      {"2", "1", 0,
       "XAV.CNF's time zone puts local time 5 hours behind UTC, the system's clock puts it at UTC: "
       "the UTC times written are 5 hours off"},
      {"2", "1", -4 * kHour,  // New York in summer
       "XAV.CNF's time zone puts local time 5 hours behind UTC, the system's clock puts it 4 hours behind UTC: "
       "the UTC times written are 1 hour off"},
      {"1", "2", kHour,
       "XAV.CNF's time zone puts local time 5 hours behind UTC, the system's clock puts it 1 hour ahead of UTC: "
       "the UTC times written are 6 hours off"},
      {"3", "1", -(5 * kHour + 30 * 60),
       "XAV.CNF's time zone puts local time 6 hours behind UTC, the system's clock puts it 5:30 hours behind "
       "UTC: the UTC times written are 30 minutes off"},
  };
  for (const Case& c : cases) {
    LocalTime reading{2026, 12, 22, 14, 35, 10};
    // An offset of std::nullopt leaves nothing to compare, so that row expects no line.
    reading.utc_offset_seconds = c.system_offset;
    const std::optional<std::string> line = TimeZoneMismatch(Configuration{c.time_zone_code, c.daylight_code}, reading);
    SCOPED_TRACE(std::string(c.time_zone_code) + "," + c.daylight_code + " " +
                 (c.system_offset ? std::to_string(*c.system_offset) : "unknown"));
    if (c.line == nullptr) {
      EXPECT_EQ(line, std::nullopt);
    } else {
      EXPECT_EQ(line, c.line);
    }
  }
}

TEST(FirstReadingClock, KeepsTheFirstReadingAndPassesEveryOneOn) {
  // The fixed clock stands at second 10 until it is set. Moving it to 11 between the two calls
  // tells the readings apart: Now passes 11 on, while the kept reading still says 10.
  test::FixedClock fixed;
  FirstReadingClock clock(fixed);
  EXPECT_EQ(clock.first_reading(), std::nullopt);
  EXPECT_EQ(clock.Now().second, 10);
  fixed.Set({2026, 12, 22, 14, 35, 11});
  EXPECT_EQ(clock.Now().second, 11);
  ASSERT_TRUE(clock.first_reading());
  EXPECT_EQ(clock.first_reading()->second, 10);
}

}  // namespace
}  // namespace xav
