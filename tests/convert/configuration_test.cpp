/*
 * Checks how the two time codes travel from XAV.CNF to the UTC time printed in reports.
 * ReadConfiguration takes them as text from a file of comma-separated items, UtcOffsetHours turns
 * the pair into hours, and FormatUtcTime adds those hours to the clock. Each step is tested apart,
 * so odd codes can be given directly without a file.
 */
#include "convert/configuration.h"

#include <gtest/gtest.h>

#include "convert/report_file.h"
#include "failure/failure.h"
#include "platform/posix_file_system.h"
#include "tests/doubles/fixed_clock.h"
#include "tests/support/scratch_directory.h"

namespace xav {
namespace {

std::string Items(int count, int first = 1) {
  std::string text;
  for (int i = first; i < first + count; ++i) text += (i > first ? "," : "") + std::to_string(i);
  return text;
}

// Items come in groups of fourteen and a later group replaces an earlier one: in the second row
// the last group starts at 15, so its tenth item is 24. The codes stay text, which is why "2.0"
// comes back unchanged. A closing 0x1A neither spoils the fourteenth item nor starts a fifteenth.
TEST(Configuration, ReadsTheTenthAndEleventhItemOfTheLastGroup) {
  struct Case {
    std::string file;
    std::string time_zone;
    std::string daylight;
  } cases[] = {
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14\r\n", "10", "11"},
      {Items(14) + "\r\n" + Items(14, 15) + "\r\n", "24", "25"},  // 28 items: the 24th and 25th
      {"", "", ""},                                               // empty file: nothing set
      {"\r\n\r\n", "", ""},
      // Quoted items hold commas; leading blanks go; line ends separate items.
      {"\"a,b\",\"c,d\",3,4,5,6,7,8,9,  2.0 ,\"1\",12\r\n13,14\r\n", "2.0", "1"},
      {"1,2,3,4,5,6,7,8,9,,,12,13,14", "", ""},  // empty items, no final line end
      {Items(14) + "\x1a", "10", "11"},
  };
  for (const auto& c : cases) {
    test::ScratchDirectory dir;
    test::WriteFile("XAV.CNF", c.file);
    PosixFileSystem files;
    const Configuration configuration = ReadConfiguration(files);
    EXPECT_EQ(configuration.time_zone_code, c.time_zone) << c.file;
    EXPECT_EQ(configuration.daylight_code, c.daylight) << c.file;
  }
}

// A started group must be complete: 13 items are one short, and 15 or 17 leave a second group
// unfinished even though the first was whole.
TEST(Configuration, EndingInsideAGroupIsInputPastEndOfFile) {
  for (const std::string& file : {Items(13), Items(15), Items(14) + "\r\n" + Items(3)}) {
    test::ScratchDirectory dir;
    test::WriteFile("xav.cnf", file);  // found without regard to case
    PosixFileSystem files;
    try {
      ReadConfiguration(files);
      ADD_FAILURE() << "no failure for " << file;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), 62);
    }
  }
}

// Zones 1 to 4 give 4 to 7 hours, any other zone here gives 4, and daylight code 2 adds one. Codes
// compare as numbers, so "2.0" equals 2, while "2.5" matches no zone.
TEST(Configuration, UtcOffsetFromTheTwoCodes) {
  struct Case {
    std::string zone;
    std::string daylight;
    int hours;
  } cases[] = {{"1", "1", 4},   {"2", "1", 5},     {"3", "1", 6},  {"4", "1", 7},   {"2", "2", 6},
               {"4", "2", 8},   {"0", "1", 4},     {"5", "1", 4},  {"9", "2", 5},   {"", "", 4},
               {"EST", "2", 5}, {"2.0", "2.0", 6}, {" 3", "1", 6}, {"2.5", "1", 4}, {"1", "3", 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(UtcOffsetHours({c.zone, c.daylight}), c.hours) << c.zone << "/" << c.daylight;
  }
}

// Seconds are dropped, not rounded: 20:00:59 plus four hours is 0000. 22:05 plus eight is hour 30,
// which wraps to 0605.
TEST(FormatUtcTime, MovesOnlyTheHourAndWrapsAtMidnight) {
  struct Case {
    int hour, minute, second;
    std::string zone, daylight;
    std::string utc;
  } cases[] = {
      {14, 35, 10, "2", "1", "1935"}, {14, 35, 10, "2", "2", "2035"}, {22, 5, 0, "4", "2", "0605"},
      {20, 0, 59, "1", "1", "0000"},  {9, 7, 0, "9", "1", "1307"},    {23, 30, 0, "4", "2", "0730"},
      {0, 0, 0, "1", "1", "0400"},
  };
  for (const auto& c : cases) {
    test::FixedClock clock({2026, 12, 22, c.hour, c.minute, c.second});
    EXPECT_EQ(FormatUtcTime(clock, {c.zone, c.daylight}), c.utc);
  }
}

}  // namespace
}  // namespace xav
