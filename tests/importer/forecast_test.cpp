// Forecasts: a TAF's periods and change groups on the one old FT line.
#include "importer/forecast.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "decoders/report_kinds.h"
#include "importer/report_reader.h"
#include "tests/support/recording_decoder_services.h"
#include "tests/support/scratch_directory.h"

namespace xav::import {
namespace {

std::string LineOf(const std::string& taf) {
  const auto reading = ReadForecast(taf);
  if (!reading.forecast) return "unread: " + reading.why;
  return WriteForecastLine(*reading.forecast, reading.station.substr(1));
}

struct LineCase {
  const char* taf;
  const char* line;
};

class ForecastLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ForecastLineTest, BecomesTheOldLine) { EXPECT_EQ(LineOf(GetParam().taf), GetParam().line); }

INSTANTIATE_TEST_SUITE_P(
    Periods, ForecastLineTest,
    testing::Values(
        // Sky, then visibility and weather, then wind, each period ended by
        // a "." glued to its last group; FM and BECMG give their hour,
        // TEMPO is OCNL and PROB30 CHC; above six miles no visibility.
        LineCase{"TAF KDCA 121130Z 1212/1312 31012G22KT P6SM BKN030 BKN250 "
                 "TEMPO 1214/1216 3SM -SHRA OVC015 FM121800 30010KT P6SM SCT050 BKN100 "
                 "PROB30 1220/1224 2SM TSRA BKN020CB BECMG 1302/1304 VRB03KT",
                 "DCA FT 121212 C30 BKN 250 BKN 3112G22. OCNL C15 OVC 3RW-. 18Z 50 SCT C100 BKN "
                 "3010. CHC C20 BKN 2TRW. 02Z 0003."},
        // After a sky word the "." stands alone, or the decoder would not
        // see the word.
        LineCase{"TAF KAAA 121130Z 1212/1312 BKN030 TEMPO 1214/1216 OVC015",
                 "AAA FT 121212 C30 BKN . OCNL C15 OVC ."},
        LineCase{"TAF KAAA 121130Z 1212/1312 00000KT SKC TEMPO 1214/1216 SKC",
                 "AAA FT 121212 CLR 0000. OCNL CLR ."},
        // The forecasts of before 2008: ddhhhh, FMhhmm, TEMPO hhhh.
        LineCase{"PAGK 061909Z 061918 01006KT P6SM SCT020 BKN040 TEMPO 1904 5SM -SHSN BKN020 "
                 "FM0400 01006KT P6SM CLR",
                 "AGK FT 061918 20 SCT C40 BKN 0106. OCNL C20 BKN 5SW-. 04Z CLR 0106."},
        // Metres, CAVOK and NSW; 9999 is above six miles.
        LineCase{"TAF KAAA 121100Z 1212/1318 24010KT 9999 SCT030 BECMG 1214/1216 4000 -RA BKN012 "
                 "TEMPO 1218/1222 CAVOK NSW",
                 "AAA FT 121218 30 SCT 2410. 14Z C12 BKN 2 1/2R-. OCNL CLR ."},
        // Vertical visibility is the indefinite ceiling; wind shear, QNH and
        // temperature groups and the closing notes are dropped.
        LineCase{"TAF AMD KHKY 140501Z 1405/1424 VRB03KT 2SM BR VCSH OVC002 WS020/24040KT "
                 "TEMPO 1405/1407 1/4SM FG VV001 FM140700 22005KT P6SM OVC017 QNH2992INS "
                 "TX12/1420Z AMD NOT SKED",
                 "HKY FT 140524 C2 OVC 2F 0003. OCNL W1 X 1/4F. 07Z C17 OVC 2205."},
        // Minutes of FM are dropped (hhZ); PROB40 TEMPO is CHC.
        LineCase{"TAF KAAA 121130Z 1212/1312 18005KT P6SM SCT250 FM121830 20010KT 6SM -RA OVC040 "
                 "PROB40 TEMPO 1300/1304 1SM +TSRA",
                 "AAA FT 121212 250 SCT 1805. 18Z C40 OVC 6R- 2010. CHC 1TRW+."}));

TEST(ForecastReadingTest, SaysWhyAForecastCannotBeRead) {
  const struct {
    const char* taf;
    const char* why;
  } cases[] = {
      {"TAF TGPY 281600Z NIL", "NIL forecast (no forecast)"},
      {"TAF KAAA 121130Z 1212/1312 CNL", "cancelled forecast (CNL)"},
      {"TAF KAAA 121130Z 18005KT P6SM", "no valid period (ddhh/ddhh)"},
      {"TAF KAAA 121130Z 1299/1312 18005KT", "impossible valid period 1299/1312"},
      {"KLBL 250547Z 2506/2606 15014KT P6SM BKN018 FM256300 18011KT 5SM -RA",
       "impossible change time FM256300"},
      // The hours of the other change groups, in both forms of their times.
      {"TAF PAED 010021 VRB04KT BECMG 0405 03008KT BECMG 3840 03010KT",
       "impossible change time BECMG 3840"},
      {"TAF KAAA 121130Z 1212/1312 18005KT BECMG 1299/1301 VRB03KT",
       "impossible change time BECMG 1299/1301"},
      {"TAF KAAA 121130Z 1212/1312 18005KT TEMPO 1214/1230 3SM BR",
       "impossible change time TEMPO 1214/1230"},
      {"TAF KAAA 121130Z 1212/1312 18005KT PROB30 TEMPO 1225/1302 TSRA",
       "impossible change time TEMPO 1225/1302"},
      {"TAF TOP 181120Z 1812/1912 15005KT", "\"TOP\" is no four-letter station identifier"},
  };
  for (const auto& c : cases) {
    const auto reading = ReadForecast(c.taf);
    EXPECT_FALSE(reading.forecast) << c.taf;
    EXPECT_EQ(reading.why, c.why) << c.taf;
  }
}

TEST(ForecastReadingTest, KeepsTheIssueTimeWhenThereIsOne) {
  const auto with = ReadForecast("TAF AMD KJFK 251341Z 2514/2618 05006KT P6SM BKN018");
  ASSERT_TRUE(with.forecast);
  EXPECT_EQ(with.forecast->issue_day, 25);
  EXPECT_EQ(with.forecast->issue_hour, 13);
  EXPECT_EQ(with.forecast->issue_minute, 41);
  const auto without = ReadForecast("PAED AMD 010021 VRB04KT 0400 SN SCT015");
  ASSERT_TRUE(without.forecast);
  EXPECT_FALSE(without.forecast->issue_day);
  EXPECT_EQ(LineOf("PAED AMD 010021 VRB04KT 0400 SN SCT015"), "AED FT 010021 15 SCT 1/4S 0004.");
}

}  // namespace
}  // namespace xav::import

namespace xav::import {
namespace {

// Every genuine forecast of the fixtures, as the importer writes it, goes
// through the converter's forecast decoder without a failure box, and its
// first period's layers are decoded.
TEST(ForecastLineTest, EveryFixtureForecastDecodesWithoutFailure) {
  ReportReader reader;
  for (const auto& entry : std::filesystem::directory_iterator(test::SourcePath("tests/importer/fixtures"))) {
    if (!entry.path().filename().string().starts_with("pyiem-TAF")) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    reader.Read(file, entry.path().string());
  }
  int decoded = 0;
  for (const auto& report : reader.reports()) {
    const auto reading = ReadForecast(report.text);
    if (!reading.forecast) continue;
    const std::string line = WriteForecastLine(*reading.forecast, reading.station.substr(1));
    test::RecordingDecoderServices services;
    DecodeReport(services, ReportKindOf("FT"), line + "\r\n");
    EXPECT_TRUE(services.failures.empty()) << line;
    const auto& first = reading.forecast->periods.front().sky;
    const bool has_layer = !first.empty() && first.front().hundreds.has_value();
    // The heading, the identifier, then at least the first layer.
    if (has_layer) {
      EXPECT_GT(services.lines.size(), 3u) << line;
    }
    ++decoded;
  }
  EXPECT_GE(decoded, 15);
}

}  // namespace
}  // namespace xav::import
