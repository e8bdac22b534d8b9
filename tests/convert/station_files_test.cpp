/*
 * Checks the pass that splits the decoded report into one file per station. Most tests write a
 * report by hand, list the stations and call UpdateStationFiles through RunPass, then compare the
 * station file with its fixed header plus the lines expected from the report. A section starts at
 * a heading line followed by the station's identifier and runs to the next heading; empty lines
 * are dropped. Report and station list must both be in place before the pass runs.
 */
#include "convert/station_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "failure/failure.h"
#include "tests/convert/conversion_fixture.h"

namespace xav {
namespace {

using Lines = std::vector<std::string>;

std::string CrLf(const Lines& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// Eight lines, seven of them not empty, which the line-limit test relies on. Two are section
// headings, but no station identifier follows them, so the pass must not take them for a section.
const Lines kReportHeader = {std::string(76, '-'),
                             "XAV - Temporary decoded report for: CAPTURE.LOG",
                             "REQUESTED LOCAL TIME: 14:35:10    1935 UTC",
                             "REPORT DATE: 12-22-2026",
                             std::string(76, '-'),
                             "SURFACE WEATHER OBSERVATIONS",
                             "TERMINAL FORECASTS",
                             ""};

// The UTC time is the fixture's 14:35 plus five hours. The lines up to the last heading are the
// header itself; copied sections follow directly after it.
Lines StationHeader(const std::string& id) {
  return {std::string(76, '-'),
          "XAV/" + id + "-MET.DAT - Terminal Report from CompuServe AVWX",
          "Only for use with Microsoft's Flight Simulator",
          "REQUESTED TIME: 1935 UTC",
          "REPORT DATE: 12-22-2026",
          "AIRPORT: " + id,
          std::string(76, '-'),
          "",
          "TERMINAL FORECASTS",
          id + " 1935 UTC",
          "",
          "SURFACE WEATHER OBSERVATIONS"};
}

// The left list is taken by value and extended, so both operands stay unchanged and one list can
// be added to itself.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs the pass over a decoded report (empty lines as the decoders leave
// them) for the given stations.
void RunPass(test::ConversionFixture& fixture, const Lines& report_body, const Lines& stations) {
  test::WriteFile("1_XAV.DAT", CrLf(kReportHeader + report_body));
  // Identifiers are added in order and repeats are kept, as when a station has several
  // observations.
  for (const std::string& identifier : stations) fixture.context().stations.Add(identifier);
  UpdateStationFiles(fixture.context());
}

// ABC's three sections are scattered, with one of XYZ between them, and each file must collect
// just its own in report order. The blank lines of the report appear in neither file.
TEST(UpdateStationFiles, CopiesEachSectionOfTheStationAfterItsHeader) {
  test::ConversionFixture fixture;
  RunPass(fixture,
          {"",
           "",
           "SURFACE WEATHER OBSERVATIONS",
           "",
           "ABC",
           "",
           "VISIBILITY 7 MILES ",
           "",
           "",
           "",
           "SURFACE WEATHER OBSERVATIONS",
           "",
           "XYZ",
           "",
           "1250Z",
           "",
           "",
           "",
           "TERMINAL FORECASTS",
           "",
           "ABC",
           "",
           "CEILING 3000 FT",
           "",
           "",
           "",
           "WINDS ALOFT",
           "",
           "ABC",
           "",
           "FEET ABC",
           "3000 1707"},
          {"ABC", "XYZ"});
  EXPECT_EQ(test::ReadFile("ABC-MET.DAT"),
            CrLf(StationHeader("ABC") + Lines{"SURFACE WEATHER OBSERVATIONS", "ABC", "VISIBILITY 7 MILES ",
                                              "TERMINAL FORECASTS", "ABC", "CEILING 3000 FT", "WINDS ALOFT", "ABC",
                                              "FEET ABC", "3000 1707"}));
  EXPECT_EQ(test::ReadFile("XYZ-MET.DAT"),
            CrLf(StationHeader("XYZ") + Lines{"SURFACE WEATHER OBSERVATIONS", "XYZ", "1250Z"}));
  // The copied lines are echoed, cut to 75 characters in the listing.
  EXPECT_TRUE(fixture.view.text.starts_with("SURFACE WEATHER OBSERVATIONS\r\nABC\r\n"));
  // The pass alone logs these two stages; the start, the summary and the end belong to the driver.
  EXPECT_EQ(fixture.view.log, (std::vector<std::string>{"scanning", "updating"}));
}

// A station gets at most three full sections. The doubled report holds six, so the fourth gives
// its heading and copying stops. ABC is listed twice, and each entry copies again into the same
// file, so the copied part stands twice under a single header.
TEST(UpdateStationFiles, AFourthSectionGetsOnlyItsHeading) {
  test::ConversionFixture fixture;
  const Lines once = {"SURFACE WEATHER OBSERVATIONS",
                      "ABC",
                      "1250Z",
                      "TERMINAL FORECASTS",
                      "ABC",
                      "CLEAR ",
                      "WINDS ALOFT",
                      "ABC",
                      "3000 "};
  // An observation and a special observation: every line decoded twice.
  RunPass(fixture, once + once, {"ABC", "ABC"});
  const Lines copied = once + Lines{"SURFACE WEATHER OBSERVATIONS"};
  EXPECT_EQ(test::ReadFile("ABC-MET.DAT"), CrLf(StationHeader("ABC") + copied + copied));
}

// XYZ's heading closes ABC's forecast, yet ABC's winds further down are still found: the end of a
// section does not end the search.
TEST(UpdateStationFiles, AnotherStationsHeadingEndsTheSection) {
  test::ConversionFixture fixture;
  RunPass(fixture,
          {"TERMINAL FORECASTS", "ABC", "CEILING 3000 FT", "TERMINAL FORECASTS", "XYZ", "CLEAR ", "WINDS ALOFT", "ABC",
           "FEET ABC"},
          {"ABC"});
  EXPECT_EQ(test::ReadFile("ABC-MET.DAT"),
            CrLf(StationHeader("ABC") +
                 Lines{"TERMINAL FORECASTS", "ABC", "CEILING 3000 FT", "WINDS ALOFT", "ABC", "FEET ABC"}));
}

// A heading line is copied whole, with the words around the heading.
TEST(UpdateStationFiles, AHeadingAnywhereInALineCountsAndTwoHeadingsCountTwice) {
  test::ConversionFixture fixture;
  RunPass(fixture,
          {"SEE TERMINAL FORECASTS", "ABC", "CLEAR ", "TERMINAL FORECASTS / WINDS ALOFT", "ABC", "CEILING 3000 FT",
           "WINDS ALOFT", "ABC", "3000 "},
          {"ABC"});
  // The second heading line opens sections two and three at once, so the
  // third heading line opens the fourth: it is written, and nothing after it.
  EXPECT_EQ(test::ReadFile("ABC-MET.DAT"), CrLf(StationHeader("ABC") + Lines{"SEE TERMINAL FORECASTS", "ABC", "CLEAR ",
                                                                             "TERMINAL FORECASTS / WINDS ALOFT", "ABC",
                                                                             "CEILING 3000 FT", "WINDS ALOFT"}));
}

// Shows that the headings inside the report's own header open no section.
TEST(UpdateStationFiles, AReportWithoutSectionsLeavesTheHeaderOnly) {
  test::ConversionFixture fixture;
  RunPass(fixture, {}, {"ABC"});
  EXPECT_EQ(test::ReadFile("ABC-MET.DAT"), CrLf(StationHeader("ABC")));
}

// Returns the number of the Failure, or 0 when the pass completes; other exceptions go on to the
// test.
int FailureNumberOfPass(test::ConversionFixture& fixture, const Lines& body, const Lines& stations) {
  try {
    RunPass(fixture, body, stations);
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

TEST(UpdateStationFiles, MoreThan4000ReportLinesFailBeforeAnyStationFile) {
  test::ConversionFixture fixture;
  test::WriteFile("ABC-MET.DAT", "old\r\n");
  // 4000 - 8 + 2 gives 3994 lines; with the header's seven that are not empty, 4001. The header's
  // blank line does not count towards the limit.
  const Lines body(4000 - kReportHeader.size() + 2, "1250Z");  // 4001 non-empty lines
  EXPECT_EQ(FailureNumberOfPass(fixture, body, {"ABC"}), 9);
  // The limit is met while the report is being scanned, before any station file is rewritten.
  EXPECT_EQ(test::ReadFile("ABC-MET.DAT"), "old\r\n");

  test::ConversionFixture exactly;
  // One line fewer makes exactly 4000, which is still accepted.
  EXPECT_EQ(FailureNumberOfPass(exactly, Lines(4000 - kReportHeader.size() + 1, "1250Z"), {"ABC"}), 0);
}

TEST(UpdateStationFiles, AnIdentifierThatIsNoPlainFileNameIsABadFileName) {
  // Separators of both kinds and control characters are refused. The last name is split in two
  // literals because A and B are hex digits and would otherwise be read as part of the \x escape.
  for (const std::string& bad : std::vector<std::string>{"../", "A/B", "A\\B", "A\tB",
                                                         "\x7f"
                                                         "AB"}) {
    test::ConversionFixture fixture;
    // With this directory present, A/B-MET.DAT could really be created, so the refusal must come
    // from the check on the name and not from a missing path.
    std::filesystem::create_directory("A");
    EXPECT_EQ(FailureNumberOfPass(fixture, {"SURFACE WEATHER OBSERVATIONS", bad, "1250Z"}, {"ABC", bad}), 64) << bad;
    // Stations before the bad one have their new header; nothing is written elsewhere.
    EXPECT_EQ(test::ReadFile("ABC-MET.DAT"), CrLf(StationHeader("ABC")));
    EXPECT_TRUE(std::filesystem::is_empty("A"));
    // "../" joined to the file suffix would land in the parent directory under this name.
    EXPECT_FALSE(std::filesystem::exists(fixture.directory.path().parent_path() / "-MET.DAT"));
  }
}

}  // namespace
}  // namespace xav
