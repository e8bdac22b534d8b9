// Observations: today's METAR and SPECI groups and the old line they become.
#include "importer/observation.h"

#include <gtest/gtest.h>

namespace xav::import {
namespace {

std::string LineOf(const std::string& metar) {
  const auto reading = ReadObservation(metar, false);
  if (!reading.observation) return "unread: " + reading.why;
  return WriteObservationLine(*reading.observation, reading.station.substr(1)).line;
}

struct LineCase {
  const char* metar;
  const char* line;
};

class ObservationLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ObservationLineTest, BecomesTheOldLine) { EXPECT_EQ(LineOf(GetParam().metar), GetParam().line); }

INSTANTIATE_TEST_SUITE_P(
    Mapping, ObservationLineTest,
    testing::Values(
        // Layers in hundreds, the first BKN or OVC as the M ceiling, the
        // precise temperatures of the T remark, SLP from its remark.
        LineCase{"KDCA 241752Z 20010KT 7SM HZ SCT250 BKN080 26/18 A2997 RMK AO2 SLP150 T02560183",
                 "DCA SA 1752 250 SCT M80 BKN 7H 150/78/65/2010/997"},
        LineCase{"SPECI KBOS 241150Z 05015G25KT 3SM -RA BR OVC012 07/06 A2959 RMK SLP021",
                 "BOS RS 1150 M12 OVC 3R-F 021/45/43/0515G25/959"},
        // FEW and SCT are both SCT; only the first BKN/OVC is the ceiling.
        LineCase{"KORD 241255Z 29014KT 10SM FEW040 SCT090 BKN120 OVC250 05/M01 A3008 RMK SLP138",
                 "ORD SA 1255 40 SCT 90 SCT M120 BKN 250 OVC 10 138/41/30/2914/008"},
        // Without SLP the altimeter stands for the sea-level pressure.
        LineCase{"KMSP 241250Z 36005KT 1 1/2SM BR CLR M11/M15 A3020",
                 "MSP SA 1250 CLR 1 1/2F 227/12/05/3605/020"},
        // Vertical visibility is the indefinite ceiling; M1/4 is written 1/4.
        LineCase{"KSFO 241256Z 00000KT M1/4SM FG VV001 06/06 A3012",
                 "SFO SA 1256 W1 X 1/4F 200/43/43/0000/012"},
        // Metres, metres per second and QNH converted; CB dropped.
        LineCase{"KXYZ 241200Z 27005MPS 4000 -SHRA FEW020CB BKN030 M02/M05 Q1013",
                 "XYZ SA 1200 20 SCT M30 BKN 2 1/2RW- 130/28/23/2710/991"},
        LineCase{"KXYZ 241200Z 005036KMH CAVOK 10/05 Q1020",
                 "XYZ SA 1200 CLR 6 200/50/41/0119/012"},
        // VRB keeps its speed with direction 00; 100 knots and more are 99.
        LineCase{"KAAA 241200Z VRB03KT 10SM SKC 30/10 A2992", "AAA SA 1200 CLR 10 132/86/50/0003/992"},
        LineCase{"KAAA 241200Z 355120G150KT 10SM SKC 30/10 A2992",
                 "AAA SA 1200 CLR 10 132/86/50/3699G99/992"},
        // The hundreds of SLP follow the altimeter; beyond the three digits
        // the pressure stops at 1055.0 and 955.1.
        LineCase{"KAAA 241200Z 27010KT 10SM SKC 30/10 A2914 RMK SLP987",
                 "AAA SA 1200 CLR 10 987/86/50/2710/914"},
        LineCase{"KAAA 241200Z 27010KT 10SM SKC M30/M35 A3121 RMK SLP563",
                 "AAA SA 1200 CLR 10 550/-22/-31/2710/121"},
        LineCase{"KAAA 241200Z 27010KT 10SM SKC 30/10 A2803 RMK SLP480",
                 "AAA SA 1200 CLR 10 551/86/50/2710/803"},
        // What the report lacks is M, and the altimeter keeps three places.
        LineCase{"KAAA 241200Z AUTO 10SM 05/ RMK AO2 SLP100", "AAA SA 1200 M 10 100/41/M/M/MMM"},
        LineCase{"KAAA 241200Z AUTO /////KT ////SM BKN/// M05/M06 A2992",
                 "AAA SA 1200 M M 132/23/21/M/992"},
        // No SLP, altimeter or QNH: no pressure group at all.
        LineCase{"KAAA 241200Z AUTO 16013KT 10SM CLR 06/M01 RMK AO2", "AAA SA 1200 CLR 10 M/43/30/1613/MMM"},
        // Trend forecasts and remarks other than SLP and T are not read.
        LineCase{"KAAA 241200Z 18012KT 9999 BKN015 12/08 Q1008 BECMG 3000 RA RMK SLP095",
                 "AAA SA 1200 M15 BKN 6 095/54/46/1812/977"}));

TEST(ObservationLineTest, KnowsWhetherThereIsAPressureGroup) {
  const auto without = ReadObservation("KAAA 241200Z 16013KT 10SM CLR 06/M01", false);
  EXPECT_FALSE(WriteObservationLine(*without.observation, "AAA").has_pressure);
  const auto with = ReadObservation("KAAA 241200Z 16013KT 10SM CLR 06/M01 A2992", false);
  EXPECT_TRUE(WriteObservationLine(*with.observation, "AAA").has_pressure);
}

TEST(ObservationReadingTest, SaysWhyAReportCannotBeRead) {
  const struct {
    const char* metar;
    const char* why;
  } cases[] = {
      {"KAAA 241200Z NIL", "NIL report (no observation)"},
      {"METAR KAAA NIL", "NIL report (no observation)"},
      {"KAAA 20010KT 10SM", "no observation time (ddhhmmZ)"},
      {"KAAA 241275Z 20010KT", "impossible observation time 241275Z"},
      {"TOP 241200Z 20010KT", "\"TOP\" is no four-letter station identifier"},
  };
  for (const auto& c : cases) {
    const auto reading = ReadObservation(c.metar, false);
    EXPECT_FALSE(reading.observation) << c.metar;
    EXPECT_EQ(reading.why, c.why) << c.metar;
  }
}

TEST(WeatherLettersTest, TodaysCodesBecomeTheOldLetters) {
  const struct {
    const char* group;
    const char* letters;
  } cases[] = {
      {"-RA", "R-"},      {"RA", "R"},       {"+RA", "R+"},     {"-SHRA", "RW-"},
      {"+TSRA", "TRW+"},  {"TS", "T"},       {"TSGRRA", "TARW"}, {"SN", "S"},
      {"-SHSN", "SW-"},   {"-RASN", "R-S"},  {"DZ", "L"},       {"FZRA", "ZR"},
      {"-FZDZ", "ZL-"},   {"PL", "IP"},      {"GR", "A"},       {"GS", "SP"},
      {"SG", "SG"},       {"IC", "IC"},      {"BR", "F"},       {"FG", "F"},
      {"MIFG", "GF"},     {"BCFG", "F"},     {"FZFG", "F"},     {"HZ", "H"},
      {"FU", "K"},        {"DU", "D"},       {"SA", "N"},       {"BLSN", "BS"},
      {"DRSN", "BS"},     {"BLDU", "BD"},    {"PY", "BY"},      {"VCSH", ""},
      {"VCTS", ""},       {"+FC", ""},       {"SQ", ""},        {"UP", ""},
      {"VA", ""},         {"PO", ""},
  };
  for (const auto& c : cases) {
    const auto group = ParseWeather(c.group);
    ASSERT_TRUE(group) << c.group;
    EXPECT_EQ(OldWeather(*group), c.letters) << c.group;
  }
  for (const char* not_weather : {"RAX", "XX", "MI", "-", "R28L/2400FT"}) {
    EXPECT_FALSE(ParseWeather(not_weather)) << not_weather;
  }
}

TEST(FahrenheitTest, RoundsHalvesAwayFromZero) {
  const struct {
    int tenths;
    int fahrenheit;
  } cases[] = {{0, 32}, {1000, 212}, {-400, -40}, {256, 78}, {-175, 1},
               {-178, 0}, {-183, -1}, {-225, -9}, {-275, -18}};
  for (const auto& c : cases) EXPECT_EQ(FahrenheitOfTenths(c.tenths), c.fahrenheit) << c.tenths;
}

}  // namespace
}  // namespace xav::import
