// Finding reports in bulletins, in one-a-line files and in mixed input.
#include "importer/report_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/scratch_directory.h"

namespace xav::import {
namespace {

// Runs literal text through an in-memory stream, so a test shows its input next to what it
// expects. The reader is returned by value and keeps its reports, tables and count of skipped
// lines after the stream is gone.
ReportReader ReadText(const std::string& text) {
  ReportReader reader;
  std::istringstream input(text);
  reader.Read(input, "input");
  return reader;
}

ReportReader ReadFixture(const std::string& name) {
  ReportReader reader;
  // Binary mode keeps carriage returns and control bytes as they stand in the fixture, which some
  // platforms would otherwise translate. A file that fails to open is not noticed here; it shows
  // up as a wrong count in the test that asked for it.
  std::ifstream input(test::SourcePath("tests/importer/fixtures/" + name), std::ios::binary);
  reader.Read(input, name);
  return reader;
}

TEST(ReportReaderTest, TakesTheReportsOfABulletinWithTheirContinuationLines) {
  auto reader = ReadFixture("pyiem-collective2.txt");
  // An ASSERT rather than an EXPECT, because front() and back() below are undefined on an empty
  // list.
  ASSERT_EQ(reader.reports().size(), 35u);
  const auto& first = reader.reports().front();
  EXPECT_EQ(first.kind, ReportText::Kind::kMetar);
  EXPECT_EQ(first.text, "KDMH 312354Z AUTO 00/M06 A3012 RMK AO1 SLP198 T00001061 10028 20000 55008");
  // Ten characters, cut in the middle of the time group, are enough to show which report came
  // last.
  EXPECT_EQ(reader.reports().back().text.substr(0, 10), "KGSO 31235");
  // SOH, sequence number, heading, the word METAR, the blank line and ETX.
  EXPECT_EQ(reader.skipped_lines(), 6);
  EXPECT_TRUE(reader.tables().empty());
}

TEST(ReportReaderTest, TellsTafsFromMetarsByTheirContent) {
  // Eight lines make six reports: the second TAF line takes in both the FM line, which starts at
  // the margin, and the indented TEMPO line. The METAR for PANC must then start a report of its
  // own.
  auto reader = ReadText(
      "KICT 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "TAF KICT 241730Z 2418/2524 18012KT P6SM SKC\n"
      "FM250000 17008KT P6SM SCT250\n"
      "     TEMPO 2502/2506 BKN030=\n"
      "PANC 241753Z 36005KT 10SM FEW050 M05/M10 A2990\n"
      "KJFK 241730Z 2418/2524 05006KT P6SM BKN018\n"
      "SPECI KBOS 241810Z 05015G25KT 3SM -RA OVC012 07/06 A2959\n"
      "KBOS 241854Z 05015G25KT 3SM -RA OVC012 07/06 A2959\n");
  const auto& reports = reader.reports();
  ASSERT_EQ(reports.size(), 6u);
  EXPECT_EQ(reports[0].kind, ReportText::Kind::kMetar);
  EXPECT_EQ(reports[1].kind, ReportText::Kind::kTaf);
  // Continuation lines are joined with one space; the indentation before TEMPO and the closing "="
  // are gone.
  EXPECT_EQ(reports[1].text,
            "TAF KICT 241730Z 2418/2524 18012KT P6SM SKC FM250000 17008KT P6SM SCT250 TEMPO "
            "2502/2506 BKN030");
  EXPECT_EQ(reports[2].kind, ReportText::Kind::kMetar);
  EXPECT_EQ(reports[3].kind, ReportText::Kind::kTaf);  // no word TAF, but a valid period
  EXPECT_EQ(reports[4].kind, ReportText::Kind::kSpeci);
  // The word SPECI on a report's own line names that report only.
  EXPECT_EQ(reports[5].kind, ReportText::Kind::kMetar);
  // Lines joined to an earlier report count as read, not as skipped.
  EXPECT_EQ(reader.skipped_lines(), 0);
}

TEST(ReportReaderTest, ABulletinsKeywordNamesTheReportsBelowIt) {
  // The keyword stands alone on its line here, so it holds until the next one replaces it. KCCC is
  // NIL and has no valid period, so only the line TAF AMD above it can make it a TAF.
  auto reader = ReadText(
      "SAUS80 KWBC 241800\nSPECI\nKAAA 241812Z 18012KT 10SM CLR 20/05 A3001=\n"
      "SAUS70 KWBC 241800\nMETAR\nKBBB 241753Z 18012KT 10SM CLR 20/05 A3001=\n"
      "FTUS80 KWBC 241800\nTAF AMD\nKCCC 241811Z NIL=\n");
  const auto& reports = reader.reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].kind, ReportText::Kind::kSpeci);
  EXPECT_EQ(reports[1].kind, ReportText::Kind::kMetar);
  EXPECT_EQ(reports[2].kind, ReportText::Kind::kTaf);
  // Three headings and three keyword lines; a keyword line counts as skipped although it decides
  // the kind.
  EXPECT_EQ(reader.skipped_lines(), 6);
}

TEST(ReportReaderTest, TakesAWindsTableWithoutItsControlCharacters) {
  auto reader = ReadFixture("pyiem-FD1US1_controlchar.txt");
  ASSERT_EQ(reader.tables().size(), 1u);
  const auto& table = reader.tables().front();
  EXPECT_TRUE(table.LowLevel());
  EXPECT_EQ(table.heading, "FBUS31 KWNO 090159");
  EXPECT_EQ(table.header, "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000");
  ASSERT_GT(table.rows.size(), 170u);
  EXPECT_EQ(table.rows[0], "ABI      2032+12 2526+10 2630+03 2642-13 2643-25 265642 266052 266662");
  for (const auto& row : table.rows) {
    // Only the first row is compared whole, so each row is searched for a leftover record
    // separator or carriage return.
    EXPECT_EQ(row.find_first_of("\x1e\r"), std::string::npos) << row;
  }
  EXPECT_TRUE(reader.reports().empty());
}

TEST(ReportReaderTest, KnowsAHighLevelTableAndEndsATableAtItsLastRow) {
  auto high = ReadFixture("pyiem-FD0HW9.txt");
  ASSERT_EQ(high.tables().size(), 1u);
  EXPECT_FALSE(high.tables()[0].LowLevel());
  EXPECT_EQ(high.tables()[0].rows.size(), 6u);

  // The KICT line also begins with a station and groups, yet it must end the table and become a
  // report instead of a third row.
  auto mixed = ReadText(
      "(Extracted from FBUS31 KWNO 180158)\nFD1US1\nDATA BASED ON 180000Z\n"
      "VALID 180600Z   FOR USE 0200-0900Z. TEMPS NEG ABV 24000\n\n"
      "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000\n"
      "BRL 3513 3314+03 3219+02 3122+00 2930-12 2837-25 286839 279847 770455\n"
      "GLD      1923    2022+03 2119+00 2023-13 2332-25 236539 237448 248554\n"
      "KICT 241753Z 18012KT 10SM CLR 20/05 A3001\n");
  ASSERT_EQ(mixed.tables().size(), 1u);
  // The heading is taken out of the sentence in parentheses.
  EXPECT_EQ(mixed.tables()[0].heading, "FBUS31 KWNO 180158");
  ASSERT_EQ(mixed.tables()[0].rows.size(), 2u);
  // Rows are kept as they stand, padding included.
  EXPECT_EQ(mixed.tables()[0].rows[1], "GLD      1923    2022+03 2119+00 2023-13 2332-25 236539 237448 248554");
  ASSERT_EQ(mixed.reports().size(), 1u);
  // Of the nine lines, the header, two rows and one report are used. The five before the header
  // count as skipped, even the one that supplied the heading.
  EXPECT_EQ(mixed.skipped_lines(), 5);
}

TEST(ReportReaderTest, PassesOverWhatIsNoReport) {
  // Near misses: an indented line with no report to continue, a line of a winds bulletin without
  // its table, and TOP, which looks like a row's station but follows no header. The blank line
  // counts among the six skipped.
  auto reader = ReadText("Hello\n\n  indented text\nDATA BASED ON 010000Z\nTOP OF THE HOUR\n000\n");
  EXPECT_TRUE(reader.reports().empty());
  EXPECT_TRUE(reader.tables().empty());
  EXPECT_EQ(reader.skipped_lines(), 6);
}

}  // namespace
}  // namespace xav::import
