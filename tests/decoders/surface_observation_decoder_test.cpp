/*
 * Runs whole SA report lines through DecodeReport and compares the texts that reach the recording
 * services with literal expected output. Decoded feeds one report to a fresh recorder; ItemsOf
 * drops the heading from its result, and ItemStartingWith narrows that to a single item, so a
 * table about one field need not spell out the rest. Order matters in the expected lists: heading,
 * visibility, time and sky, then pressure, temperature, dew point and wind. The failure cases also
 * check what was written before decoding stopped, which pins the order of the decoder's steps.
 */
#include "decoders/report_kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "tests/doubles/recording_decoder_services.h"

namespace xav {
namespace {

using test::RecordingDecoderServices;
using Lines = std::vector<std::string>;
using test::ReportedFailure;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Every text handed to AppendReportLine, for one report line as the driver
// stores it (with CR LF).
RecordingDecoderServices Decoded(const std::string& report) {
  // A new recorder for each call keeps one report's lines and failures from mixing with another's.
  RecordingDecoderServices services;
  DecodeReport(services, ReportKindOf("SA"), report + "\r\n");
  return services;
}

// Three texts, the same count that ItemsOf skips, so a change to the heading has to be made in
// both places.
Lines Heading(const std::string& station) { return {"\r\n", "SURFACE WEATHER OBSERVATIONS\r\n", station + "\r\n"}; }

// The items after the heading.
Lines ItemsOf(const std::string& report) {
  const auto lines = Decoded(report).lines;
  EXPECT_GE(lines.size(), 3u) << report;
  // The check above does not stop the function, so the start is clamped: with only two lines it
  // becomes end() and the result is empty instead of an iterator past the end.
  return Lines(lines.begin() + std::min<std::ptrdiff_t>(3, std::ssize(lines)), lines.end());
}

// The one item that begins with prefix ("WIND FROM"), or "" when none does.
std::string ItemStartingWith(const std::string& report, std::string_view prefix) {
  std::string found;
  for (const auto& item : ItemsOf(report)) {
    if (item.starts_with(prefix)) {
      // found is still empty at the first match, so only a second one trips this check; the later
      // item then replaces the earlier.
      EXPECT_THAT(found, IsEmpty()) << "two items begin with " << prefix << " in " << report;
      found = item;
    }
  }
  return found;
}

// A field needs a slash after it, and the fields stop five characters before the line end. In the
// first report those five are 012 and its CR LF, so that group gives no item, and the altimeter
// setting is worked out from the pressure instead. In the second, 959/ lies inside the limit and
// gives the bare CR LF at the end, while the RAIN left after the last slash gives nothing.
TEST(SurfaceObservationDecoder, WorkedExamples) {
  struct Case {
    std::string report;
    Lines items;
  } cases[] = {
      {"DCA SA 1250 250 SCT E80 BKN 7H 150/78/65/2010/012",
       {"\r\n", "SURFACE WEATHER OBSERVATIONS\r\n", "DCA\r\n", "VISIBILITY 7 MILES HAZE\r\n", "1250Z\r\n",
        "25000 FT SCATTERED\r\n", "8000 FT BROKEN\r\n",
        "SEA-LEVEL PRESSURE 1015.0 MILLIBARS\r\nALTIMETER SETTING 29.97 INCHES\r\n", "TEMPERATURE 78 DEG F (25) C\r\n",
        "DEW POINT 65 DEG F (18) C\r\n", "WIND FROM 200 DEGREES AT 10 KNOTS \r\n"}},
      {"BOS SA 1150 M12 OVC 3RF 021/45/43/0515G25/959/ RAINB20",
       {"\r\n", "SURFACE WEATHER OBSERVATIONS\r\n", "BOS\r\n", "VISIBILITY 1 MILES FOG\r\n", "1150Z\r\n",
        "1200 FT OVERCAST \r\n", "SEA-LEVEL PRESSURE 1002.1 MILLIBARS\r\nALTIMETER SETTING 29.59 INCHES\r\n",
        "TEMPERATURE 45 DEG F (7) C\r\n", "DEW POINT 43 DEG F (6) C\r\n",
        "WIND FROM 050 DEGREES AT 15 KNOTS GUSTING TO 25\r\n", "\r\n"}},
      {"MSP SA 1250 CLR 15 226/12/05/0000/029",
       {"\r\n", "SURFACE WEATHER OBSERVATIONS\r\n", "MSP\r\n", "VISIBILITY 15 MILES \r\n", "1250Z\r\n", "CLEAR \r\n",
        "SEA-LEVEL PRESSURE 1022.6 MILLIBARS\r\nALTIMETER SETTING 30.20 INCHES\r\n", "TEMPERATURE 12 DEG F (-12) C\r\n",
        "DEW POINT 05 DEG F (-15) C\r\n", "WIND FROM 360 DEGREES AT 01 KNOTS \r\n"}},
  };
  for (const auto& c : cases) {
    const auto services = Decoded(c.report);
    EXPECT_THAT(services.lines, ElementsAreArray(c.items)) << c.report;
    EXPECT_THAT(services.failures, IsEmpty()) << c.report;
  }
}

// The split needs a space, three digits and a slash in a row. The head before it supplies the
// visibility, time and sky items, so a report that cannot be split loses those as well as its
// fields.
TEST(SurfaceObservationDecoder, OnlyAPressureGroupAfterASpaceSplitsTheReport) {
  // Without one there is nothing but the heading.
  EXPECT_THAT(Decoded("DCA SA 1250 250 SCT E80 BKN 7H").lines, ElementsAreArray(Heading("DCA")));
  // The three characters before the first slash are a space and 15, not three digits.
  EXPECT_THAT(Decoded("DCA SA 1250 7 15/78/65").lines, ElementsAreArray(Heading("DCA")));
  // 150 has its three digits, but the character before them is an X.
  EXPECT_THAT(Decoded("DCA SA 1250 7 X150/012").lines, ElementsAreArray(Heading("DCA")));
  // A fractional visibility has too few digits before its slash.
  EXPECT_THAT(ItemsOf("ABC SA 1250 1 1/2F 150/"), ElementsAreArray(Lines{"VISIBILITY 2 MILES FOG\r\n", "1250Z\r\n"}));
  // The tail stops five characters before the line end: a report that ends
  // at its pressure slash has no fields.
  EXPECT_THAT(ItemsOf("ABC SA 1250 7 150/"), ElementsAreArray(Lines{"VISIBILITY 7 MILES \r\n", "1250Z\r\n"}));
}

// The number comes from these two characters alone: 1.5 is read as .5, and where they give no
// number the item says 1 mile, as for the RF of 3RF or the /2 of 1/2. The weather word depends on
// the last character and on its case, so the R of CLR reads as rain, while K and a small s add
// nothing.
TEST(SurfaceObservationDecoder, VisibilityAndWeatherFromTheLastTwoCharactersOfTheHead) {
  struct Case {
    std::string head_end;
    std::string item;
  } cases[] = {
      {"15", "VISIBILITY 15 MILES \r\n"},    {"7H", "VISIBILITY 7 MILES HAZE\r\n"},
      {"3RF", "VISIBILITY 1 MILES FOG\r\n"}, {"-F", "VISIBILITY 1 MILES FOG\r\n"},
      {"2K", "VISIBILITY 2 MILES \r\n"},     {"CLR", "VISIBILITY 1 MILES RAIN\r\n"},
      {"1/2", "VISIBILITY 1 MILES \r\n"},    {"4T", "VISIBILITY 4 MILES THUNDERSTORMS\r\n"},
      {"1.5", "VISIBILITY .5 MILES \r\n"},   {"2s", "VISIBILITY 2 MILES \r\n"},
      {"LA", "VISIBILITY 1 MILES HAIL\r\n"}, {"DS", "VISIBILITY 1 MILES SNOW\r\n"},
  };
  for (const auto& c : cases) {
    const auto report = "ABC SA 1250 " + c.head_end + " 150/";
    EXPECT_EQ(ItemStartingWith(report, "VISIBILITY"), c.item) << report;
  }
}

// The time item is made from token 3 and a cover item from a token that ends in its word, so -OVC
// counts but sct and OVC. do not. The height is text with 00 added, not a number: a leading M or E
// is dropped and at most three characters after it are kept, so E1234 gives 123 and then 12300,
// and a lone M gives 00. W is no such letter and stays in W500. M12 with OVC is the one pairing
// here whose item ends in a space.
TEST(SurfaceObservationDecoder, SkyItemsInTokenOrder) {
  std::string many_tokens = "ABC SA 1250";
  for (int filler = 4; filler <= 20; ++filler) many_tokens += " X";
  many_tokens += " CLR 7 150/";  // CLR is token 21, beyond the table

  struct Case {
    std::string report;
    Lines sky;
  } cases[] = {
      {"ABC SA 1250 M12 OVC 7 150/", {"1250Z\r\n", "1200 FT OVERCAST \r\n"}},
      {"ABC SA 1250 M12 BKN 7 150/", {"1250Z\r\n", "1200 FT BROKEN\r\n"}},
      {"ABC SA 1250 E80 BKN 7 150/", {"1250Z\r\n", "8000 FT BROKEN\r\n"}},
      {"ABC SA 1250 W5 OVC 7 150/", {"1250Z\r\n", "W500 FT OVERCAST\r\n"}},
      {"ABC SA 1250 25 -OVC 7 150/", {"1250Z\r\n", "2500 FT OVERCAST\r\n"}},
      {"ABC SA 1250 E1234 -SCT 7 150/", {"1250Z\r\n", "12300 FT SCATTERED\r\n"}},
      {"ABC SA 1250 M -BKN 7 150/", {"1250Z\r\n", "00 FT BROKEN\r\n"}},
      // A cover word always takes the token before it as its height.
      {"XYZ SA 1250 SCT 7 150/", {"1250Z\r\n", "125000 FT SCATTERED\r\n"}},
      // The piece after the last space is never a token.
      {"DCA SA 1250 CLR 150/", {"1250Z\r\n"}},
      // The clear-sky rule overrides the time and the cover.
      {"ABC SA SKCLR 7 150/", {"CLEAR \r\n"}},
      {"ABC SA 1250 SCT BKN OVC 7 150/",
       {"1250Z\r\n", "125000 FT SCATTERED\r\n", "SCT00 FT BROKEN\r\n", "BKN00 FT OVERCAST\r\n"}},
      {"ABC SA 1250 20 SCT sct 30 OVC. 7 150/", {"1250Z\r\n", "2000 FT SCATTERED\r\n"}},
      {many_tokens, {"1250Z\r\n"}},
  };
  for (const auto& c : cases) {
    auto items = ItemsOf(c.report);
    // Erasing from an empty vector is undefined, so this has to be a fatal check; it ends the
    // whole test, not just this case.
    ASSERT_FALSE(items.empty()) << c.report;
    items.erase(items.begin());  // the visibility item
    EXPECT_THAT(items, ElementsAreArray(c.sky)) << c.report;
  }
}

// The digits are tenths of a millibar with the leading 10 or 9 left out. 550 is the last group
// read as 10xx.x, giving 1055.0, and 551 the first read as 9xx.x, giving 955.1. The altimeter
// setting is the same pressure in inches of mercury: 1005.2 times 0.02953 is 29.684, shown as
// 29.68.
TEST(SurfaceObservationDecoder, SeaLevelPressureAndAltimeterFromThreeDigits) {
  struct Case {
    std::string group;
    std::string item;
  } cases[] = {
      {"550", "SEA-LEVEL PRESSURE 1055.0 MILLIBARS\r\nALTIMETER SETTING 31.15 INCHES\r\n"},
      {"551", "SEA-LEVEL PRESSURE 955.1 MILLIBARS\r\nALTIMETER SETTING 28.20 INCHES\r\n"},
      {"000", "SEA-LEVEL PRESSURE 1000.0 MILLIBARS\r\nALTIMETER SETTING 29.53 INCHES\r\n"},
      {"052", "SEA-LEVEL PRESSURE 1005.2 MILLIBARS\r\nALTIMETER SETTING 29.68 INCHES\r\n"},
      {"987", "SEA-LEVEL PRESSURE 998.7 MILLIBARS\r\nALTIMETER SETTING 29.49 INCHES\r\n"},
  };
  for (const auto& c : cases) {
    const auto report = "ABC SA 1250 7 " + c.group + "/78/65/2010/012";
    EXPECT_EQ(ItemStartingWith(report, "SEA-LEVEL"), c.item) << report;
  }
}

TEST(SurfaceObservationDecoder, TemperaturesRoundDownToWholeDegreesCelsius) {
  struct Case {
    std::string fahrenheit;
    std::string celsius;
  } cases[] = {
      {"32", "0"},  {"33", "0"},  {"31", "-1"},  {"-5", "-21"}, {"05", "-15"}, {"12", "-12"},
      {"50", "10"}, {"78", "25"}, {"M5", "-18"}, {"32.5", "0"}, {"33.5", "1"},
  };
  for (const auto& c : cases) {
    const auto report = "ABC SA 1250 7 150/" + c.fahrenheit + "/" + c.fahrenheit + "/2010/012";
    // One value fills both fields, so each row checks the temperature and the dew point together.
    EXPECT_EQ(ItemStartingWith(report, "TEMPERATURE"),
              "TEMPERATURE " + c.fahrenheit + " DEG F (" + c.celsius + ") C\r\n")
        << report;
    EXPECT_EQ(ItemStartingWith(report, "DEW POINT"), "DEW POINT " + c.fahrenheit + " DEG F (" + c.celsius + ") C\r\n")
        << report;
  }
}

// Two digits of direction get a 0 added, two digits of speed follow, and the text after a later G
// is the gust. A letter in front is skipped, even a G, which then brings no gust. 0000 turns into
// 360 degrees at 01 knots. Missing digits are no failure: 31 leaves the speed blank.
TEST(SurfaceObservationDecoder, WindDirectionSpeedAndGust) {
  struct Case {
    std::string wind;
    std::string item;
  } cases[] = {
      {"2010", "WIND FROM 200 DEGREES AT 10 KNOTS \r\n"},
      {"E2010", "WIND FROM 200 DEGREES AT 10 KNOTS \r\n"},
      {"0000", "WIND FROM 360 DEGREES AT 01 KNOTS \r\n"},
      {"E0000", "WIND FROM 360 DEGREES AT 01 KNOTS \r\n"},
      {"3115G35", "WIND FROM 310 DEGREES AT 15 KNOTS GUSTING TO 35\r\n"},
      {"G2010", "WIND FROM 200 DEGREES AT 10 KNOTS \r\n"},
      {"31", "WIND FROM 310 DEGREES AT  KNOTS \r\n"},
      {"3115G", "WIND FROM 310 DEGREES AT 15 KNOTS GUSTING TO \r\n"},
  };
  for (const auto& c : cases) {
    const auto report = "ABC SA 1250 7 150/78/65/" + c.wind + "/012";
    EXPECT_EQ(ItemStartingWith(report, "WIND"), c.item) << report;
  }
}

TEST(SurfaceObservationDecoder, FieldsAfterTheWindGiveEmptyItems) {
  // The closing slash makes 012 a complete field here, unlike in the reports that end with it.
  const auto items = ItemsOf("ABC SA 1250 7 150/78/65/2010/012/ RMK");
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[5], "WIND FROM 200 DEGREES AT 10 KNOTS \r\n");
  EXPECT_EQ(items[6], "\r\n");
}

// Heights are looked up while the sky items are being written, so the point of failure shows in
// the kept lines: SCT as token 1 stops before the time item, as token 5 after it.
TEST(SurfaceObservationDecoder, MalformedReportsFailWithFiveAndKeepWhatWasWritten) {
  struct Case {
    std::string report;
    Lines kept_after_heading;
  } cases[] = {
      // A cover word after two spaces, or as token 1, has an empty height.
      {"DCA SA 1250  SCT 7H 150/78/65/2010/012", {"VISIBILITY 7 MILES HAZE\r\n", "1250Z\r\n"}},
      {"SCT SA 1250 7H 150/78/65/2010/012", {"VISIBILITY 7 MILES HAZE\r\n"}},
      // An empty wind field.
      {"DCA SA 1250 7 150/78/65//012",
       {"VISIBILITY 7 MILES \r\n", "1250Z\r\n",
        "SEA-LEVEL PRESSURE 1015.0 MILLIBARS\r\nALTIMETER SETTING 29.97 INCHES\r\n", "TEMPERATURE 78 DEG F (25) C\r\n",
        "DEW POINT 65 DEG F (18) C\r\n"}},
  };
  for (const auto& c : cases) {
    const auto services = Decoded(c.report);
    // The station in the heading is the first three characters of the line, whatever they are,
    // here even SCT.
    Lines expected = Heading(c.report.substr(0, 3));
    expected.insert(expected.end(), c.kept_after_heading.begin(), c.kept_after_heading.end());
    EXPECT_THAT(services.lines, ElementsAreArray(expected)) << c.report;
    EXPECT_THAT(services.failures, ElementsAre(ReportedFailure{"DOSA", 5})) << c.report;
  }
}

// The search for the pressure group reads the three characters before every
// "/", and the one before them once those are digits: a "/" too near the
// start of the line reads a position below 1.
TEST(SurfaceObservationDecoder, ASlashNearTheStartReadsBeforeTheLineAndFails) {
  // The first two lines have the slash at position 3, so the look-back starts at 0; the third has
  // it at 1. In the last it stands at 4: 123 passes as digits, and the character before them would
  // be at 0.
  for (const std::string report : {"AB/ SA 1250 CLR 15 226/12/05/0000/029", "../ SA 1250 CLR 15 226/12/05/0000/029",
                                   "/AB SA 1250 CLR 15 226/12/05/0000/029", "123/SA 1250 CLR 15 226/12/05/0000/029"}) {
    const auto services = Decoded(report);
    // Only the heading is kept, so the search runs after the heading and before the visibility
    // item.
    EXPECT_THAT(services.lines, ElementsAreArray(Heading(report.substr(0, 3)))) << report;
    EXPECT_THAT(services.failures, ElementsAre(ReportedFailure{"DOSA", 5})) << report;
  }
  // Letters before a "/" at position 4 end the look-back there; "ABC/SA" is
  // one token, so CLR is token 3 and there is no time item.
  const auto services = Decoded("ABC/SA 1250 CLR 15 226/12/05/0000/029");
  EXPECT_THAT(services.failures, IsEmpty());
  EXPECT_THAT(
      services.lines,
      ElementsAreArray(Lines{"\r\n", "SURFACE WEATHER OBSERVATIONS\r\n", "ABC\r\n", "VISIBILITY 15 MILES \r\n",
                             "CLEAR \r\n", "SEA-LEVEL PRESSURE 1022.6 MILLIBARS\r\nALTIMETER SETTING 30.20 INCHES\r\n",
                             "TEMPERATURE 12 DEG F (-12) C\r\n", "DEW POINT 05 DEG F (-15) C\r\n",
                             "WIND FROM 360 DEGREES AT 01 KNOTS \r\n"}));
}

}  // namespace
}  // namespace xav
