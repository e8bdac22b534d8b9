/*
 * Feeds FD lines to DecodeReport and checks how their wind groups are spread over six fixed
 * heights. WithHeading turns a list of groups into the expected output, with an empty string for a
 * level that has no group, and the recorder supplies the fixed time 1432Z. The last tests cover
 * groups that cannot take a minus sign and, through a wrapper around the recorder, when the clock
 * is read.
 */
#include "decoders/report_kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failure/failure.h"
#include "tests/doubles/recording_decoder_services.h"

namespace xav {
namespace {

using test::RecordingDecoderServices;
using Lines = std::vector<std::string>;
using test::ReportedFailure;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const Lines kHeading = {
    "\r\n",        "WINDS ALOFT\r\n", "ABC\r\n", "DATA BASED ON 1432Z\r\n", "VALID 1432Z TEMPS NEG ABV 24000\r\n",
    "FEET ABC\r\n"};

// The groups at 3000, 6000, 9000, 12000, 18000 and 24000 ft.
using Levels = std::vector<std::string>;

// Takes at most six levels, since a seventh would read past heights. A blank level still gives a
// line, its height and a space, and level lines carry no CR LF, unlike the heading.
Lines WithHeading(const Levels& levels) {
  const char* heights[] = {"3000 ", "6000 ", "9000 ", "12000 ", "18000 ", "24000 "};
  Lines lines = kHeading;
  for (std::size_t i = 0; i < levels.size(); ++i) lines.push_back(heights[i] + levels[i]);
  return lines;
}

RecordingDecoderServices Decoded(const std::string& line) {
  RecordingDecoderServices services;
  DecodeReport(services, ReportKindOf("FD"), line + "\r\n");
  return services;
}

// Nine groups are written, but the text after the last space is not counted, which leaves eight;
// the ones after 2534-23 have no level in the output.
const std::string kFullLine = "ABC FD 1707 2114+14 2213+08 2414-03 2523-11 2534-23 254538 264947 265656";
const Levels kFullLevels = {"1707", "2114+14", "2213+08", "2414-03", "2523-11", "2534-23"};

TEST(WindsAloftDecoder, WorkedExamples) {
  struct Case {
    std::string line;
    Levels levels;
  } cases[] = {
      {kFullLine, kFullLevels},
      // The pre-decoder's rewrite of a row with a blank 3000 ft group.
      {"ABC FD      2114+14 2213+08 2414-03 2523-11 2534-23 254538 264947 265656",
       {"", "2114+14", "2213+08", "2414-03", "2523-11", "2534-23"}},
  };
  for (const auto& c : cases) {
    const auto services = Decoded(c.line);
    EXPECT_THAT(services.lines, ElementsAreArray(WithHeading(c.levels))) << c.line;
    EXPECT_THAT(services.failures, IsEmpty()) << c.line;
  }
}

// Eight or more groups start at 3000 ft. Each one fewer, down to four, moves the start up a level,
// and what passes 24000 ft is dropped: with seven, group 1 lands on 6000 ft and groups 6 and 7 are
// lost. Four, three and two all start at 18000 ft, but a single group goes back to 3000 ft.
TEST(WindsAloftDecoder, GroupsArePlacedOnTheLevelsByTheirCount) {
  std::string twenty_two_groups = "ABC FD";
  // Twenty groups fill the table. The short groups added next would fail for want of four
  // characters if they were read, and the level lines would then be missing.
  for (int group = 1; group <= 20; ++group) twenty_two_groups += " 1707";
  twenty_two_groups += " 1 2 ";  // groups 21 and 22 lie beyond the table

  struct Case {
    std::string line;
    Levels levels;
  } cases[] = {
      {kFullLine + " ", kFullLevels},
      {"ABC FD 1707 2114+14 2213+08 2414-03 2523-11 2534-23 254538 264947 ", kFullLevels},
      // Short groups are no fault among the first three.
      {"ABC FD 1 2 3 4444 5555 6666 7777 8888 ", {"1", "2", "3", "4444-", "5555-", "6666-"}},
      {"ABC FD 1 2 3 4444 5555 6666 7777 ", {"", "1", "2", "3", "4444-", "5555-"}},
      {"ABC FD 1 2 3 4444 5555 6666 ", {"", "", "1", "2", "3", "4444-"}},
      {"ABC FD 1 2 3 4444 5555 ", {"", "", "", "1", "2", "3"}},
      {"ABC FD 1 2 3 4444 ", {"", "", "", "", "1", "2"}},
      {"ABC FD 1 2 3 ", {"", "", "", "", "1", "2"}},
      {"ABC FD 1 2 ", {"", "", "", "", "1", "2"}},
      {"ABC FD 1707 ", {"1707", "", "", "", "", ""}},
      {"ABC FD", {"", "", "", "", "", ""}},
      {"ABC FD 1707", {"", "", "", "", "", ""}},
      {twenty_two_groups, {"1707", "1707", "1707", "1707-", "1707-", "1707-"}},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(Decoded(c.line).lines, ElementsAreArray(WithHeading(c.levels))) << c.line;
  }
}

// The sign goes in after the fourth character unless a minus already stands there, and it follows
// the group's number, not its level. An overlong group is blanked when it is among the first
// three, as 22133+08 is, and the others keep their places.
TEST(WindsAloftDecoder, MinusSignsFromTheFourthGroupAndGroupsTooLongOrLost) {
  struct Case {
    std::string line;
    Levels levels;
  } cases[] = {
      // A "+" is not exempt from the minus sign.
      {"ABC FD 1707 2114+14 2213+08 2414+03 2523-11 2534-23 254538 264947 ",
       {"1707", "2114+14", "2213+08", "2414-+03", "2523-11", "2534-23"}},
      {"ABC FD 1707 2114+14 22133+08 2414-03 2523-11 2534-23 254538 264947 ",
       {"1707", "2114+14", "", "2414-03", "2523-11", "2534-23"}},
      // 2420 padded with blanks is lost; the groups move up a level.
      {"ABC FD 1707 2420   2213+08 2414-03 2523-11 2534-23 254538 264947 ",
       {"", "1707", "2213+08", "2414-03", "2523-11", "2534-23"}},
  };
  for (const auto& c : cases) {
    const auto services = Decoded(c.line);
    EXPECT_THAT(services.lines, ElementsAreArray(WithHeading(c.levels))) << c.line;
    EXPECT_THAT(services.failures, IsEmpty()) << c.line;
  }
}

// 24140+03 is already too long, and 252 and 2 end before the sign's place. The last line shows
// that group 8 is checked although it is never printed. Signs are put in before the first level
// line is written, so only the heading is kept.
TEST(WindsAloftDecoder, AGroupWithoutRoomForTheMinusSignFailsWithFive) {
  const std::string lines[] = {
      "ABC FD 1707 2114+14 2213+08 24140+03 2523-11 2534-23 254538 264947 ",
      "ABC FD 1707 2114+14 2213+08 2414-03 252 2534-23 254538 264947 ",
      "ABC FD 1707 2114+14 2213+08 2414-03 2523-11 2534-23 254538 2 ",
  };
  for (const auto& line : lines) {
    const auto services = Decoded(line);
    EXPECT_THAT(services.lines, ElementsAreArray(kHeading)) << line;
    EXPECT_THAT(services.failures, ElementsAre(ReportedFailure{"DOFD", 5})) << line;
  }
}

// Reads the clock through a recorder, counting the readings and failing
// them on request.
class ClockCountingServices final : public DecoderServices {
 public:
  void AppendReportLine(std::string_view text) override { recorder.AppendReportLine(text); }
  std::string FormatUtcTime() override {
    // Counted before the throw, so a failed reading counts too.
    ++clock_readings;
    if (clock_failure != 0) throw Failure(clock_failure, "injected");
    return recorder.FormatUtcTime();
  }
  void ReportDecodingFailure(const ReportKind& kind, const Failure& failure) override {
    recorder.ReportDecodingFailure(kind, failure);
  }

  RecordingDecoderServices recorder;
  int clock_readings = 0;
  // Zero lets the clock work; any other value is the number of the Failure thrown.
  int clock_failure = 0;
};

TEST(WindsAloftDecoder, TheClockIsReadOnceBeforeAnythingIsWritten) {
  ClockCountingServices services;
  DecodeReport(services, ReportKindOf("FD"), kFullLine + "\r\n");
  // Two heading lines show the time, so a count of one means that both come from the same reading.
  EXPECT_EQ(services.clock_readings, 1);
  EXPECT_THAT(services.recorder.lines, ElementsAreArray(WithHeading(kFullLevels)));

  ClockCountingServices failing;
  failing.clock_failure = 5;
  DecodeReport(failing, ReportKindOf("FD"), kFullLine + "\r\n");
  // Not even the first CR LF is there: a reading made later, while the heading was being written,
  // would leave lines behind.
  EXPECT_THAT(failing.recorder.lines, IsEmpty());
  EXPECT_THAT(failing.recorder.failures, ElementsAre(ReportedFailure{"DOFD", 5}));
}

}  // namespace
}  // namespace xav
