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

CaptureAssembly Assemble(const std::string& text, const StationNames& names = {}) {
  ReportReader reader;
  std::istringstream input(text);
  reader.Read(input, "input");
  return AssembleCapture(reader.reports(), reader.tables(), names);
}

constexpr const char* kTable =
    "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000\n"
    "ICT 1009 1010+07 9900+05 3006+02 2418-10 2639-22 246836 248046 750454\n";

TEST(CaptureAssemblyTest, WritesObservationsThenForecastsThenTheWindsTableWithCrLf) {
  const auto result = Assemble(std::string(kTable) +
                               "TAF KICT 241730Z 2418/2524 18012KT P6SM SKC\n"
                               "KICT 241753Z 18012KT 10SM CLR 20/05 A3001\n");
  EXPECT_EQ(result.capture,
            "ICT SA 1753 CLR 10 163/68/41/1812/001\r\n"
            "ICT FT 241824 CLR 1812.\r\n"
            "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000\r\n"
            "ICT 1009 1010+07 9900+05 3006+02 2418-10 2639-22 246836 248046 750454\r\n");
  EXPECT_THAT(result.messages, IsEmpty());
  EXPECT_FALSE(result.left_out);
}

TEST(CaptureAssemblyTest, KeepsTheLatestObservationOfEachStation) {
  const auto result = Assemble(
      "KICT 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "KDSM 241754Z 18012KT 10SM CLR 20/05 A3001\n"
      "SPECI KICT 241812Z 18012KT 5SM BR CLR 20/05 A3001\n"  // later: replaces
      "KICT 241700Z 18012KT 1SM BR CLR 20/05 A3001\n"        // earlier: dropped
      "KDSM 241754Z 18012KT 2SM BR CLR 20/05 A3001\n"        // same time: the later wins
      "KJFK 311851Z 18012KT 10SM CLR 20/05 A3001\n"
      "KJFK 010051Z 18012KT 3SM BR CLR 20/05 A3001\n");      // the 1st after the 31st
  EXPECT_EQ(result.capture,
            "ICT RS 1812 CLR 5F 163/68/41/1812/001\r\n"
            "DSM SA 1754 CLR 2F 163/68/41/1812/001\r\n"
            "JFK SA 0051 CLR 3F 163/68/41/1812/001\r\n");
  EXPECT_EQ(result.replaced, 4);
  EXPECT_FALSE(result.left_out);
  EXPECT_THAT(result.messages, IsEmpty());
}

TEST(CaptureAssemblyTest, KeepsTheLatestForecastAndNamesOneWithoutObservation) {
  const auto result = Assemble(
      "KICT 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "TAF KICT 241730Z 2418/2524 18012KT P6SM SKC\n"
      "TAF AMD KICT 241815Z 2418/2524 18012KT P6SM BKN030\n"
      "TAF KJFK 241730Z 2418/2524 05006KT P6SM BKN018\n");
  EXPECT_EQ(result.capture,
            "ICT SA 1753 CLR 10 163/68/41/1812/001\r\n"
            "ICT FT 241824 C30 BKN 1812.\r\n"
            "JFK FT 241824 C18 BKN 0506.\r\n");
  EXPECT_THAT(result.messages,
              ElementsAre("KJFK TAF: no observation of JFK in the input, so this forecast "
                          "reaches no station file"));
  EXPECT_FALSE(result.left_out);
}

TEST(CaptureAssemblyTest, HoldsAtMostAHundredStations) {
  std::string text;
  for (int k = 0; k < 102; ++k) {
    const std::string name = std::string("K") + char('A' + k / 26 % 26) + char('A' + k % 26) + "X";
    text += name + " 241753Z 18012KT 10SM CLR 20/05 A3001\n";
  }
  text += "TAF KDXX 241730Z 2418/2524 18012KT P6SM SKC\n";  // the 104th station: no room
  const auto result = Assemble(text);
  EXPECT_EQ(result.observations, 100);
  EXPECT_EQ(result.forecasts, 0);
  EXPECT_TRUE(result.left_out);
  EXPECT_THAT(result.messages,
              ElementsAre("KDWX METAR: left out: a capture holds at most 100 observations",
                          "KDXX METAR: left out: a capture holds at most 100 observations",
                          "KDXX TAF: left out with the station's observation"));
}

TEST(CaptureAssemblyTest, NamesBothIdentifiersThatBecomeOne) {
  StationNames names;
  std::istringstream ident("# our own\nTJSJ SJU\nKSJU XXX\n");
  ASSERT_FALSE(names.AddFromFile(ident));
  const auto result = Assemble(
      "KABC 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "PABC 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "TAF PABC 241730Z 2418/2524 18012KT P6SM SKC\n"
      "TJSJ 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "TJBQ 241753Z 18012KT 10SM CLR 20/05 A3001\n"
      "KSJU 241753Z 18012KT 10SM CLR 20/05 A3001\n",
      names);
  EXPECT_EQ(result.capture,
            "ABC SA 1753 CLR 10 163/68/41/1812/001\r\n"
            "SJU SA 1753 CLR 10 163/68/41/1812/001\r\n"
            "XXX SA 1753 CLR 10 163/68/41/1812/001\r\n");
  EXPECT_THAT(result.messages,
              ElementsAre("KABC and PABC both become ABC: reports of PABC left out",
                          "TJBQ METAR: no three-letter identifier of the old service (give one "
                          "with --ident)"));
  EXPECT_TRUE(result.left_out);
}

TEST(CaptureAssemblyTest, WritesAnIdentifierTheDecoderReadsAsSkyWithAWarning) {
  const auto result = Assemble(
      "KBKN 241753Z 18012KT 10SM CLR 20/05 A3001\nTAF KCLR 241730Z 2418/2524 18012KT P6SM SKC\n");
  EXPECT_THAT(result.capture, HasSubstr("BKN SA 1753"));
  EXPECT_THAT(result.capture, HasSubstr("CLR FT 241824"));
  EXPECT_THAT(result.messages, testing::Contains("KBKN becomes BKN, which the converter reads as a sky word"));
  EXPECT_THAT(result.messages, testing::Contains("KCLR becomes CLR, which the converter reads as a sky word"));
  EXPECT_FALSE(result.left_out);
}

TEST(CaptureAssemblyTest, WritesTheFirstLowLevelTableAndNamesTheOthers) {
  const auto result = Assemble(
      "FBHW39 KWNO 081958\nFT   30000  34000  39000  45000  53000\nLIH 770933 771140 771251 780363 255273\n\n"
      "FBUS31 KWNO 080201\n" + std::string(kTable) + "\n"
      "FBUS33 KWNO 080201\n" + std::string(kTable));
  EXPECT_EQ(result.winds_rows, 1);
  EXPECT_THAT(result.capture, HasSubstr("FT  3000"));
  EXPECT_THAT(result.capture, testing::Not(HasSubstr("FT   30000")));
  EXPECT_THAT(result.messages,
              ElementsAre("winds table FBHW39 KWNO 081958 (input:2): left out: its levels do not "
                          "start at 3000 ft, and the converter reads only tables that do",
                          "winds table FBUS33 KWNO 080201 (input:10): left out: a capture holds "
                          "one winds table, and winds table FBUS31 KWNO 080201 (input:6) came first"));
  EXPECT_TRUE(result.left_out);
}

TEST(CaptureAssemblyTest, LeavesOutATableWhoseHeaderHoldsMoreThanItsLevels) {
  // The converter drops a line holding a word of the service's chatter:
  // without its header the rows would be read as lines of no table.
  for (const char* header : {"FT  3000    6000    9000   12000   18000   24000  30000  Connect39000",
                             "FT  3000    6000    9000   12000   18000  AVIATION WEATHER 24000",
                             "FT  3000    6000 % Identifier",
                             "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000 Z"}) {
    const auto result = Assemble(std::string(header) + "\nABI      2544+15 2542+07 2531-01\n\n" + kTable);
    EXPECT_EQ(result.capture,
              "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000\r\n"
              "ICT 1009 1010+07 9900+05 3006+02 2418-10 2639-22 246836 248046 750454\r\n")
        << header;
    EXPECT_THAT(result.messages,
                ElementsAre("winds table (input:1): left out: its header holds more than FT and the "
                            "levels, and the converter may not take it for a table's header"));
    EXPECT_TRUE(result.left_out);
  }
}

TEST(CaptureAssemblyTest, NamesWhatCannotBeTranslatedAndWarnsOfAMissingPressure) {
  const auto result = Assemble(
      "KAAA 241753Z NIL=\nTAF KBBB 241730Z NIL=\nKCCC 241753Z AUTO 16013KT 10SM CLR 06/M01 RMK AO2\n");
  EXPECT_EQ(result.capture, "CCC SA 1753 CLR 10 M/43/30/1613/MMM\r\n");
  EXPECT_THAT(result.messages,
              ElementsAre("KAAA METAR: NIL report (no observation)", "KBBB TAF: NIL forecast (no forecast)",
                          "KCCC METAR: no sea-level pressure, altimeter or QNH: written without a "
                          "pressure group, so the converter shows only its heading"));
  EXPECT_TRUE(result.left_out);
}

TEST(StationNamesTest, ReadsAnIdentFileAndSaysWhereItIsWrong) {
  StationNames names;
  std::istringstream good("TJSJ SJU\r\n\n# Hilo\nphto ito\nKDCA WAS\n");
  ASSERT_FALSE(names.AddFromFile(good));
  EXPECT_EQ(names.OldIdentifier("TJSJ"), "SJU");
  EXPECT_EQ(names.OldIdentifier("PHTO"), "ITO");   // a line comes before the K and P rule
  EXPECT_EQ(names.OldIdentifier("KDCA"), "WAS");
  EXPECT_EQ(names.OldIdentifier("KICT"), "ICT");
  EXPECT_EQ(names.OldIdentifier("PANC"), "ANC");
  EXPECT_EQ(names.OldIdentifier("EGLL"), std::nullopt);

  const struct {
    const char* file;
    const char* fault;
  } bad[] = {
      {"TJSJ\n", "line 1: expected ICAO OLD, as TJSJ SJU"},
      {"TJSJ SJU\nTJS SJU\n", "line 2: \"TJS\" is no four-letter identifier"},
      {"TJSJ SJ-U\n", "line 1: \"SJ-U\" is no three-letter identifier"},
  };
  for (const auto& c : bad) {
    StationNames other;
    std::istringstream file(c.file);
    EXPECT_EQ(other.AddFromFile(file), c.fault) << c.file;
  }
}

}  // namespace
}  // namespace xav::import
