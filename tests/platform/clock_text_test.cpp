// The clock's texts are what "%02d" and "%04d" make of their fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/clock.h"

namespace xav {
namespace {

TEST(ClockText, TimeAndDateAreTheFieldsZeroPadded) {
  struct Case {
    LocalTime time;
    const char* time_of_day;
    const char* date;
  } cases[] = {
      {{2026, 12, 22, 14, 35, 10}, "14:35:10", "12-22-2026"},
      {{1999, 1, 2, 0, 0, 0}, "00:00:00", "01-02-1999"},
      {{33, 9, 9, 9, 5, 60}, "09:05:60", "09-09-0033"},
      {{12345, 10, 31, 23, 59, 59}, "23:59:59", "10-31-2345"},  // the last four digits
      {{-44, 3, 15, 7, 8, 9}, "07:08:09", "03-15--044"},        // as printf pads a sign
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeOfDayText(c.time), c.time_of_day);
    EXPECT_EQ(DateText(c.time), c.date);
    char printed[32];
    std::snprintf(printed, sizeof printed, "%02d-%02d-%04d", c.time.month % 100, c.time.day % 100, c.time.year % 10000);
    EXPECT_EQ(DateText(c.time), printed);
  }
}

}  // namespace
}  // namespace xav
