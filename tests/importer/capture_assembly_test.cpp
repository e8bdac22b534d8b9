// What goes into the capture: the latest report of each station, one winds
// table, at most 100 stations, and a message for everything left out.
#include "importer/capture_assembly.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace xav::import {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Reads the text with a fresh ReportReader, which sorts it into reports and winds tables, and
// hands both to AssembleCapture with the identifier mappings. Nothing carries over from one call
// to the next. The name "input" given to Read is the source that messages cite later, as in
// "(input:2)".
CaptureAssembly Assemble(const std::string& text, const StationNames& names = {}) {
  ReportReader reader;
  std::istringstream input(text);
  reader.Read(input, "input");
  return AssembleCapture(reader.reports(), reader.tables(), names);
}

// Gives the errors as the grouped text lines, so the tests check wording, counts and station lists
// together: several reports left out for one cause share a line.
std::vector<std::string> Messages(const CaptureAssembly& assembly) { return CauseLines(assembly.errors, false); }

constexpr const char* kTable =
    "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000\n"
    "ICT 1009 1010+07 9900+05 3006-02 2418-10 2639-22 246836 248046 750454\n";

TEST(CaptureAssemblyTest, WritesObservationsThenForecastsThenTheWindsTableWithCrLf) {
  // The input runs table, forecast, observation, the reverse of the expected capture, so the order
  // cannot come from the input by chance.
  const auto result = Assemble(std::string(kTable) +
                               "TAF KICT 241730Z 2418/2524 18012KT P6SM SKC\n"
                               "KICT 241753Z 18012KT 10SM CLR 20/05 A3001\n");
  // The observation shows the conversions: 20/05 in Celsius becomes 68/41 in Fahrenheit (20 * 9 /
  // 5 + 32 = 68), and A3001 keeps its last three digits, 001. The forecast's 2418/2524 becomes
  // 241824: the starting day and hour, then the closing hour.
  EXPECT_EQ(result.capture,
            "ICT SA 1753 CLR 10 163/68/41/1812/001\r\n"
            "ICT FT 241824 CLR 1812.\r\n"
            "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000\r\n"
            "ICT 1009 1010+07 9900+05 3006-02 2418-10 2639-22 246836 248046 750454\r\n");
  EXPECT_THAT(result.errors, IsEmpty());
  EXPECT_FALSE(result.LeftOut());
}

TEST(CaptureAssemblyTest, KeepsTheLatestObservationOfEachStation) {
  const auto result = Assemble(
      "KICT 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "KDSM 241754Z 18012KT 10SM CLR 20/05 A3001\n"
      "SPECI KICT 241812Z 18012KT 5SM BR CLR 20/05 A3001\n"  // later: replaces
      "KICT 241700Z 18012KT 1SM BR CLR 20/05 A3001\n"        // earlier: dropped
      "KDSM 241754Z 18012KT 2SM BR CLR 20/05 A3001\n"        // same time: the later wins
      "KJFK 311851Z 18012KT 10SM CLR 20/05 A3001\n"
      "KJFK 010051Z 18012KT 3SM BR CLR 20/05 A3001\n");  // the 1st after the 31st
  // Stations stand in the order of their first report, not of the one kept: ICT stays first
  // although its special observation is the third line. For KJFK, comparing bare day numbers would
  // wrongly prefer the 31st to the 1st.
  EXPECT_EQ(result.capture,
            "ICT RS 1812 CLR 5F 163/68/41/1812/001\r\n"
            "DSM SA 1754 CLR 2F 163/68/41/1812/001\r\n"
            "JFK SA 0051 CLR 3F 163/68/41/1812/001\r\n");
  // Counts each report that lost to another of its station, whichever came first: two of KICT
  // (1753 and 1700), one of KDSM and one of KJFK. Being superseded is not being left out, so there
  // is neither a message nor a LeftOut.
  EXPECT_EQ(result.counts.replaced, 4);
  EXPECT_FALSE(result.LeftOut());
  EXPECT_THAT(result.errors, IsEmpty());
}

TEST(CaptureAssemblyTest, KeepsTheLatestForecastAndLeavesOutOneWithoutObservation) {
  const auto result = Assemble(
      "KICT 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "TAF KICT 241730Z 2418/2524 18012KT P6SM SKC\n"
      "TAF AMD KICT 241815Z 2418/2524 18012KT P6SM BKN030\n"
      "TAF KJFK 241730Z 2418/2524 05006KT P6SM BKN018\n");
  // The converter decodes the forecasts of observed stations only.
  EXPECT_EQ(result.capture,
            "ICT SA 1753 CLR 10 163/68/41/1812/001\r\n"
            "ICT FT 241824 C30 BKN 1812.\r\n");
  // Only KJFK is named. The earlier KICT forecast gave way to its amendment, which is silent as it
  // is for observations.
  EXPECT_THAT(Messages(result),
              ElementsAre("1 forecast of stations without an observation left out: the converter decodes those of "
                          "observed stations only (KJFK)"));
  EXPECT_TRUE(result.LeftOut());
}

TEST(CaptureAssemblyTest, HoldsAtMostAHundredStations) {
  std::string text;
  for (int k = 0; k < 102; ++k) {
    // Counts through two letters to get 102 distinct names: k = 0 gives KAAQ, k = 26 gives KBAQ,
    // and k = 101 gives KDXQ (101 / 26 = 3, remainder 23).
    const std::string name = std::string("K") + char('A' + k / 26 % 26) + char('A' + k % 26) + "Q";
    text += name + " 241753Z 18012KT 10SM CLR 20/05 A3001\n";
  }
  text += "TAF KDXQ 241730Z 2418/2524 18012KT P6SM SKC\n";  // the 102nd station: no room
  const auto result = Assemble(text);
  // The first hundred in the input get the places, KAAQ to KDVQ.
  EXPECT_EQ(result.counts.observations, 100);
  EXPECT_EQ(result.counts.forecasts, 0);
  EXPECT_TRUE(result.LeftOut());
  // Three reports but two names: KDXQ loses both its observation and its forecast and is listed
  // once. Its forecast counts under the station limit, not as one without an observation.
  EXPECT_THAT(Messages(result), ElementsAre("3 reports left out: a capture holds at most 100 stations (KDWQ, KDXQ)"));
}

TEST(CaptureAssemblyTest, TheStationTheTableGivesAnIdentifierKeepsIt) {
  StationNames names;
  // Two stations are mapped to ZZZ on purpose, to make them compete for it below.
  std::istringstream ident("# our own\nKZZZ ZZZ\nPZZZ ZZZ\n");
  ASSERT_FALSE(names.AddFromFile(ident));
  const auto result = Assemble(
      "PPIT 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "KPIT 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      // Allentown is ABE; no P rule makes Bethel, Alaska, Allentown.
      "PABE 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "KABE 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      // XYZ: the K rule's, then a station of the table would take it.
      "KYYZ 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "CYYZ 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      // Two lines of the --ident file: the first in the input.
      "PZZZ 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "TAF KZZZ 241730Z 2418/2524 18012KT P6SM SKC\n"
      "EGLL 241750Z 24010KT 9999 FEW030 12/08 Q1012\n"
      "PQQQ 241750Z 24010KT 9999 FEW030 12/08 Q1012\n",
      names);
  // A station that the table or the --ident file gives an identifier beats one that merely drops
  // its K, even if it comes later: CYYZ takes YYZ from KYYZ. Between two --ident lines the input
  // decides, so PZZZ wins although KZZZ stands first in that file.
  EXPECT_EQ(result.capture,
            "16A SA 1753 CLR 10 163/68/41/1812/001\r\n"
            "PIT SA 1753 CLR 10 163/68/41/1812/001\r\n"
            "BET SA 1753 CLR 10 163/68/41/1812/001\r\n"
            "ABE SA 1753 CLR 10 163/68/41/1812/001\r\n"
            "YYZ SA 1753 CLR 10 163/68/41/1812/001\r\n"
            "ZZZ SA 1753 CLR 10 163/68/41/1812/001\r\n");
  EXPECT_THAT(Messages(result),
              ElementsAre("2 reports of stations without an old identifier left out (EGLL, PQQQ; --ident maps them)",
                          "2 reports left out: another station has the same old identifier (KYYZ, KZZZ; --ident "
                          "maps them to another)"));
  EXPECT_TRUE(result.LeftOut());
}

TEST(CaptureAssemblyTest, LeavesOutAnIdentifierTheDecoderReadsAsSky) {
  const auto result =
      Assemble("KBKN 241753Z 18012KT 10SM CLR 20/05 A3001\nTAF KCLR 241730Z 2418/2524 18012KT P6SM SKC\n");
  EXPECT_EQ(result.capture, "");
  // KCLR has a forecast and no observation, yet it is reported for its identifier: that cause
  // takes precedence over the missing observation.
  EXPECT_THAT(Messages(result),
              ElementsAre("2 reports left out: their old identifier reads as sky to the converter (KBKN, KCLR; "
                          "--ident maps them to another)"));
}

TEST(CaptureAssemblyTest, WritesTheFirstLowLevelTableAndNamesTheOthers) {
  const auto result = Assemble(
      "FBHW39 KWNO 081958\nFT   30000  34000  39000  45000  53000\nLIH 770933 771140 771251 780363 255273\n\n"
      "FBUS31 KWNO 080201\n" +
      std::string(kTable) +
      "\n"
      "FBUS33 KWNO 080201\n" +
      std::string(kTable));
  // Counts station rows without the header, and those of the written table only. Being first in
  // the input is not enough: the table from 30000 ft is passed over and does not use up the one
  // place.
  EXPECT_EQ(result.counts.winds_rows, 1);
  EXPECT_THAT(result.capture, HasSubstr("FT  3000"));
  // The number of spaces tells the headers apart: "FT  3000" with two spaces does not match inside
  // "FT   30000" with three.
  EXPECT_THAT(result.capture, testing::Not(HasSubstr("FT   30000")));
  EXPECT_THAT(Messages(result),
              ElementsAre("1 winds table left out: their levels do not start at 3000 ft, and the converter reads "
                          "only tables that do (winds table FBHW39 KWNO 081958 (input:2))",
                          "1 winds table left out: a capture holds one winds table (winds table FBUS33 KWNO "
                          "080201 (input:10))"));
  EXPECT_TRUE(result.LeftOut());
}

TEST(CaptureAssemblyTest, LeavesOutATableWhoseHeaderHoldsMoreThanItsLevels) {
  // The converter drops a line holding a word of the service's chatter:
  // without its header the rows would be read as lines of no table.
  for (const char* header :
       {"FT  3000    6000    9000   12000   18000   24000  30000  Connect39000",
        "FT  3000    6000    9000   12000   18000  AVIATION WEATHER 24000", "FT  3000    6000 % Identifier",
        "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000 Z"}) {
    // The faulty table comes first, with a row of its own. Neither that row (ABI) nor the header
    // may reach the capture, and the good table after it must still get the place.
    const auto result = Assemble(std::string(header) + "\nABI      2544+15 2542+07 2531-01\n\n" + kTable);
    EXPECT_EQ(result.capture,
              "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000\r\n"
              "ICT 1009 1010+07 9900+05 3006-02 2418-10 2639-22 246836 248046 750454\r\n")
        << header;
    // Stops the test before errors[0] is read if there is no error.
    ASSERT_EQ(result.errors.size(), 1u) << header;
    EXPECT_EQ(result.errors[0].cause, Cause::kTableHeaderNotLevelsOnly);
    EXPECT_TRUE(result.LeftOut());
  }
}

TEST(CaptureAssemblyTest, NamesWhatCannotBeTranslatedAndWarnsOfAMissingPressure) {
  const auto result =
      Assemble("KAAA 241753Z NIL=\nTAF KBBB 241730Z NIL=\nKCCC 241753Z AUTO 16013KT 10SM CLR 06/M01 RMK AO2\n");
  // The observation is still written, with M and MMM where the pressures would stand, so its
  // message is a warning and not a loss. The NIL observation and the NIL forecast share one line
  // of the messages.
  EXPECT_EQ(result.capture, "CCC SA 1753 CLR 10 M/43/31/1613/MMM\r\n");
  EXPECT_THAT(Messages(result),
              ElementsAre("2 NIL reports left out (no report) (KAAA, KBBB)",
                          "1 observation without any pressure (altimeter, QNH or SLP): the converter shows only "
                          "the identifier (KCCC)"));
  EXPECT_TRUE(result.LeftOut());
}

}  // namespace
}  // namespace xav::import
