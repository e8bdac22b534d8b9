// Observations and forecasts: today's reports, the old lines they become,
// and what the converter's decoders show of those lines.
#include "importer/old_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "importer/report_reader.h"
#include "tests/importer/decoded.h"
#include "tests/support/scratch_directory.h"

namespace xav::import {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

OldLine ObservationOf(const std::string& metar) {
  auto read = ReadObservation(metar, false);
  if (auto* error = std::get_if<ImportError>(&read)) return {"unread: " + error->detail, {}};
  const auto& observation = std::get<Observation>(read);
  return ObservationLine(observation, observation.station.substr(1));
}

OldLine ForecastOf(const std::string& taf, std::string_view old_id) {
  auto read = ReadForecast(taf);
  if (auto* error = std::get_if<ImportError>(&read)) return {"unread: " + error->detail, {}};
  return ForecastLine(std::get<Forecast>(read), old_id);
}

struct LineCase {
  const char* report;
  const char* line;
};

// A readable name for each case: its station and the first groups.
std::string CaseName(const testing::TestParamInfo<LineCase>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (const char c : std::string_view(info.param.report).substr(0, 24)) {
    name += (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
  }
  return name;
}

class ObservationLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ObservationLineTest, BecomesTheOldLine) { EXPECT_EQ(ObservationOf(GetParam().report).text, GetParam().line); }

INSTANTIATE_TEST_SUITE_P(
    Mapping, ObservationLineTest,
    testing::Values(
        // Layers in hundreds, the first BKN or OVC as the M ceiling; the
        // pressure field is the altimeter's, whatever SLP says.
        LineCase{"KDCA 241752Z 20010KT 7SM HZ SCT250 BKN080 26/18 A2997 RMK AO2 SLP150 T02560183",
                 "DCA SA 1752 250 SCT M80 BKN 7H 149/79/65/2010/997"},
        // The decoder's one letter after the visibility; the old form's
        // full weather before it.
        LineCase{"SPECI KBOS 241150Z 05015G25KT 3SM -RA BR OVC012 07/06 A2959 RMK SLP021",
                 "BOS RS 1150 M12 OVC R-F 3R 020/45/43/0515G25/959"},
        LineCase{"KAAA 241200Z 18012KT 4SM +TSRA BKN030CB 25/20 A2992",
                 "AAA SA 1200 M30 BKN TRW+ 4T 132/77/68/1812/992"},
        // FEW and SCT are both SCT; only the first BKN/OVC is the ceiling.
        LineCase{"KORD 241255Z 29014KT 10SM FEW040 SCT090 BKN120 OVC250 05/M01 A3008 RMK SLP138",
                 "ORD SA 1255 40 SCT 90 SCT M120 BKN 250 OVC 10 186/41/31/2914/008"},
        // Whole miles rounded down; vertical visibility an overcast layer.
        LineCase{"KMSP 241250Z 36005KT 1 1/2SM BR CLR M11/M15 A3020", "MSP SA 1250 CLR 1F 227/13/05/3605/020"},
        LineCase{"KSFO 241256Z 00000KT M1/4SM FG VV001 06/06 A3012", "SFO SA 1256 M1 OVC 1F 200/43/43/3600/012"},
        // Metres, metres per second and QNH converted; CB dropped.
        LineCase{"KXYZ 241200Z 27005MPS 4000 -SHRA FEW020CB BKN030 M02/M05 Q1013",
                 "XYZ SA 1200 20 SCT M30 BKN RW- 2R 129/29/23/2710/991"},
        LineCase{"KXYZ 241200Z 005036KMH CAVOK 10/05 Q1020", "XYZ SA 1200 CLR 10 200/50/41/0119/012"},
        // Ten miles or more with weather is 9.
        LineCase{"KAAA 241200Z 18012KT 10SM TS SCT050CB 25/20 A2992", "AAA SA 1200 50 SCT 9T 132/77/68/1812/992"},
        // VRB keeps its speed with direction 00; 100 knots and more are 99.
        LineCase{"KAAA 241200Z VRB03KT 10SM SKC 30/10 A2992", "AAA SA 1200 CLR 10 132/86/50/0003/992"},
        LineCase{"KAAA 241200Z 355120G150KT 10SM SKC 30/10 A2992", "AAA SA 1200 CLR 10 132/86/50/3699G99/992"},
        // Beyond what the decoder can show, the nearest end.
        LineCase{"KAAA 241200Z 27010KT 10SM SKC M30/M35 A3121", "AAA SA 1200 CLR 10 550/-22/-31/2710/121"},
        LineCase{"KAAA 241200Z 27010KT 10SM SKC 30/10 A2803", "AAA SA 1200 CLR 10 551/86/50/2710/803"},
        // What the report lacks is M; the altimeter keeps three places.
        LineCase{"KAAA 241200Z AUTO 10SM 05/ RMK AO2 SLP100", "AAA SA 1200 10 100/41/M/M/MMM"},
        LineCase{"KAAA 241200Z AUTO /////KT ////SM BKN/// M05/M06 A2992", "AAA SA 1200 M 132/23/22/M/992"},
        // No SLP, altimeter or QNH: no pressure group at all.
        LineCase{"KAAA 241200Z AUTO 16013KT 10SM CLR 06/M01 RMK AO2", "AAA SA 1200 CLR 10 M/43/31/1613/MMM"},
        // Trend forecasts and remarks are not read.
        LineCase{"KAAA 241200Z 18012KT 9999 BKN015 12/08 Q1008 BECMG 3000 RA RMK SLP095",
                 "AAA SA 1200 M15 BKN 10 081/54/47/1812/977"}),
    CaseName);

TEST(ObservationLineTest, TheConverterShowsWhatTheReportSays) {
  const auto line = ObservationOf("SPECI KBOS 241150Z 05015G25KT 1/8SM +TSRA BR VV002 M01/M02 A3014 RMK SLP301");
  EXPECT_EQ(line.text, "BOS RS 1150 M2 OVC TRW+F 1T 207/31/29/0515G25/014");
  const auto decoded = test::DecodedAs(ReportKindOf("SA"), line.text);
  EXPECT_THAT(decoded.failures, IsEmpty());
  EXPECT_THAT(decoded.items,
              ElementsAre("", "SURFACE WEATHER OBSERVATIONS", "BOS", "VISIBILITY 1 MILES THUNDERSTORMS", "1150Z",
                          "200 FT OVERCAST ", "SEA-LEVEL PRESSURE 1020.7 MILLIBARS\r\nALTIMETER SETTING 30.14 INCHES",
                          "TEMPERATURE 31 DEG F (-1) C", "DEW POINT 29 DEG F (-2) C",
                          "WIND FROM 050 DEGREES AT 15 KNOTS GUSTING TO 25"));
}

TEST(ObservationLineTest, NamesTheLimitsOfWhatTheConverterShows) {
  using C = Cause;
  const struct {
    const char* metar;
    std::vector<Cause> limits;
  } cases[] = {
      {"KAAA 241200Z 18012KT 10SM CLR 20/05 A3001", {}},
      {"KAAA 241200Z AUTO /////KT BKN/// M05/ A2992", {C::kMissingVisibility, C::kMissingTemperature, C::kMissingWind}},
      {"KAAA 241200Z 18012KT P6SM -FZDZ OVC004 M01/M02 A2920", {C::kTenMilesWithWeather, C::kFreezing}},
      {"KAAA 241200Z 18012KT 10SM CLR 20/05 A2801", {C::kAltimeterOutOfRange}},
      {"KAAA 241200Z 18012KT 10SM CLR 20/05 RMK SLP123", {C::kAltimeterFromSeaLevelPressure}},
      {"KAAA 241200Z 18012KT 10SM CLR 20/05", {C::kNoPressure}},
      {"KAAA 241200Z 270105KT 10SM CLR 20/05 A2992", {C::kStrongWind}},
  };
  for (const auto& c : cases) EXPECT_EQ(ObservationOf(c.metar).limits, c.limits) << c.metar;
}

TEST(ObservationReadingTest, SaysWhyAReportCannotBeRead) {
  const struct {
    const char* metar;
    Cause cause;
    const char* subject;
  } cases[] = {
      {"KAAA 241200Z NIL", Cause::kNil, "KAAA"},           {"METAR KAAA NIL", Cause::kNil, "KAAA"},
      {"KAAA 20010KT 10SM", Cause::kNoTime, "KAAA"},       {"KAAA 241275Z 20010KT", Cause::kImpossibleTime, "KAAA"},
      {"TOP 241200Z 20010KT", Cause::kNotAStation, "TOP"}, {"METAR", Cause::kNoStation, "?"},
  };
  for (const auto& c : cases) {
    auto read = ReadObservation(c.metar, false);
    const auto* error = std::get_if<ImportError>(&read);
    ASSERT_NE(error, nullptr) << c.metar;
    EXPECT_EQ(error->cause, c.cause) << c.metar;
    EXPECT_EQ(error->subject, c.subject) << c.metar;
  }
}

struct ForecastCase {
  const char* taf;
  const char* old_id;
  const char* line;
};

class ForecastLineTest : public testing::TestWithParam<ForecastCase> {};

TEST_P(ForecastLineTest, BecomesTheOldLine) {
  EXPECT_EQ(ForecastOf(GetParam().taf, GetParam().old_id).text, GetParam().line);
}

std::string ForecastCaseName(const testing::TestParamInfo<ForecastCase>& info) {
  return std::to_string(info.index) + "_" + info.param.old_id;
}

INSTANTIATE_TEST_SUITE_P(
    Periods, ForecastLineTest,
    testing::Values(
        // The first period's sky, visibility up to six miles with its
        // weather, and wind; each later period's change word and sky: FM
        // and BECMG give their hour, TEMPO is OCNL and PROB CHC; a period
        // without sky adds nothing.
        ForecastCase{"TAF KDCA 121130Z 1212/1312 31012G22KT P6SM BKN030 BKN250 "
                     "TEMPO 1214/1216 3SM -SHRA OVC015 FM121800 30010KT P6SM SCT050 BKN100 "
                     "PROB30 1220/1224 2SM TSRA BKN020CB BECMG 1302/1304 VRB03KT",
                     "DCA", "DCA FT 121212 C30 BKN 250 BKN 3112G22 OCNL C15 OVC 18Z 50 SCT C100 BKN CHC C20 BKN ."},
        // The last piece is never read: a sky word is followed by ".", any
        // other word takes the "." itself.
        ForecastCase{"TAF KAAA 121130Z 1212/1312 BKN030 TEMPO 1214/1216 OVC015", "AAA",
                     "AAA FT 121212 C30 BKN OCNL C15 OVC ."},
        ForecastCase{"TAF KAAA 121130Z 1212/1312 18005KT P6SM SCT250", "AAA", "AAA FT 121212 250 SCT 1805."},
        ForecastCase{"TAF KAAA 121130Z 1212/1312 00000KT SKC TEMPO 1214/1216 SKC", "AAA",
                     "AAA FT 121212 CLR 3600 OCNL CLR ."},
        // The forecasts of before 2008: ddhhhh, FMhhmm, TEMPO hhhh.
        ForecastCase{"PAGK 061909Z 061918 01006KT P6SM SCT020 BKN040 TEMPO 1904 5SM -SHSN BKN020 "
                     "FM0400 01006KT P6SM CLR",
                     "GKN", "GKN FT 061918 20 SCT C40 BKN 0106 OCNL C20 BKN 04Z CLR ."},
        // Metres, CAVOK and NSW.
        ForecastCase{"TAF KAAA 121100Z 1212/1318 24010KT 9999 SCT030 BECMG 1214/1216 4000 -RA BKN012 "
                     "TEMPO 1218/1222 CAVOK NSW",
                     "AAA", "AAA FT 121218 30 SCT 2410 14Z C12 BKN OCNL CLR ."},
        // Vertical visibility is an overcast layer; wind shear, QNH,
        // temperature groups and the closing notes are dropped.
        ForecastCase{"TAF AMD KHKY 140501Z 1405/1424 VRB03KT 2SM BR VCSH OVC002 WS020/24040KT "
                     "TEMPO 1405/1407 1/4SM FG VV001 FM140700 22005KT P6SM OVC017 QNH2992INS "
                     "TX12/1420Z AMD NOT SKED",
                     "HKY", "HKY FT 140524 C2 OVC 2F 0003 OCNL M1 OVC 07Z C17 OVC ."},
        // As many later periods as the decoder's twenty words hold, each whole.
        ForecastCase{"TAF KDSM 311721Z 3118/0118 16014KT P6SM OVC007 FM010200 14005KT P6SM BKN015 "
                     "FM010600 13005KT 1SM BR BKN008 FM010900 08005KT 1/2SM FZFG BKN008 "
                     "FM011200 06006KT 2SM BR BKN008 FM011500 03007KT P6SM OVC015",
                     "DSM", "DSM FT 311818 C7 OVC 1614 02Z C15 BKN 06Z C8 BKN 09Z C8 BKN 12Z C8 BKN ."}),
    ForecastCaseName);

TEST(ForecastLineTest, TheConverterShowsTheFirstPeriodsSkyAndTheLaterOnes) {
  const auto line = ForecastOf(
      "TAF KDCA 121130Z 1212/1312 31012G22KT P6SM FEW010 BKN030 OVC250 "
      "TEMPO 1214/1216 3SM -SHRA BKN015 FM121800 30010KT P6SM VV004",
      "DCA");
  const auto decoded = test::DecodedAs(ReportKindOf("FT"), line.text);
  EXPECT_THAT(decoded.failures, IsEmpty());
  EXPECT_THAT(decoded.items, ElementsAre("", "TERMINAL FORECASTS", "DCA", "1000 FT SCATTERED", "CEILING 3000 FT",
                                         "25000 FT OVERCAST", "OCCASSIONAL CEILING 1500 FT", "400 FT OVERCAST"));
}

TEST(ForecastReadingTest, SaysWhyAForecastCannotBeRead) {
  const struct {
    const char* taf;
    Cause cause;
    const char* detail;
  } cases[] = {
      {"TAF TGPY 281600Z NIL", Cause::kNil, "TAF"},
      {"TAF KAAA 121130Z 1212/1312 CNL", Cause::kCancelled, "TAF"},
      {"TAF KAAA 121130Z 18005KT P6SM", Cause::kNoValidPeriod, "TAF"},
      {"TAF KAAA 121130Z 1299/1312 18005KT", Cause::kImpossiblePeriod, "TAF 1299/1312"},
      {"KLBL 250547Z 2506/2606 15014KT P6SM BKN018 FM256300 18011KT 5SM -RA", Cause::kImpossibleChangeTime,
       "TAF FM256300"},
      {"TAF PAED 010021 VRB04KT BECMG 0405 03008KT BECMG 3840 03010KT", Cause::kImpossibleChangeTime, "TAF BECMG 3840"},
      {"TAF KAAA 121130Z 1212/1312 18005KT TEMPO 1214/1230 3SM BR", Cause::kImpossibleChangeTime,
       "TAF TEMPO 1214/1230"},
      {"TAF KAAA 121130Z 1212/1312 18005KT PROB30 TEMPO 1225/1302 TSRA", Cause::kImpossibleChangeTime,
       "TAF PROB30 TEMPO 1225/1302"},
      {"TAF TOP 181120Z 1812/1912 15005KT", Cause::kNotAStation, "TAF"},
  };
  for (const auto& c : cases) {
    auto read = ReadForecast(c.taf);
    const auto* error = std::get_if<ImportError>(&read);
    ASSERT_NE(error, nullptr) << c.taf;
    EXPECT_EQ(error->cause, c.cause) << c.taf;
    EXPECT_EQ(error->detail, c.detail) << c.taf;
  }
}

TEST(ForecastReadingTest, KeepsTheIssueTimeWhenThereIsOne) {
  auto with = ReadForecast("TAF AMD KJFK 251341Z 2514/2618 05006KT P6SM BKN018");
  ASSERT_TRUE(std::holds_alternative<Forecast>(with));
  ASSERT_TRUE(std::get<Forecast>(with).issued);
  EXPECT_EQ(std::get<Forecast>(with).issued->hour, 13);
  auto without = ReadForecast("PAED AMD 010021 VRB04KT 0400 SN SCT015");
  ASSERT_TRUE(std::holds_alternative<Forecast>(without));
  EXPECT_FALSE(std::get<Forecast>(without).issued);
  EXPECT_EQ(ForecastLine(std::get<Forecast>(without), "EDF").text, "EDF FT 010021 15 SCT 1S 0004.");
}

// Every genuine forecast of the fixtures, as the importer writes it, goes
// through the converter's forecast decoder without a failure box and shows
// every layer of its first period.
TEST(ForecastLineTest, EveryFixtureForecastShowsItsFirstPeriodsSky) {
  ReportReader reader;
  for (const auto& entry : std::filesystem::directory_iterator(test::SourcePath("tests/importer/fixtures"))) {
    if (!entry.path().filename().string().starts_with("pyiem-TAF")) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    reader.Read(file, entry.path().string());
  }
  int decoded_forecasts = 0;
  for (const auto& report : reader.reports()) {
    auto read = ReadForecast(report.text);
    if (!std::holds_alternative<Forecast>(read)) continue;
    const auto& forecast = std::get<Forecast>(read);
    const auto line = ForecastLine(forecast, forecast.station.substr(1));
    const auto decoded = test::DecodedAs(ReportKindOf("FT"), line.text);
    EXPECT_THAT(decoded.failures, IsEmpty()) << line.text;
    std::size_t layers = 0;
    for (const auto& sky : forecast.periods.front().conditions.sky) {
      if (sky.kind == SkyGroup::Kind::kClear ||
          (sky.hundreds && (sky.kind == SkyGroup::Kind::kVertical || !sky.cover.empty())))
        ++layers;
    }
    EXPECT_GE(decoded.items.size(), 3 + layers) << line.text;
    ++decoded_forecasts;
  }
  EXPECT_GE(decoded_forecasts, 15);
}

}  // namespace
}  // namespace xav::import
