// The old form of each kind of group, checked where it matters against what
// the converter's decoders show of it.
#include "importer/translation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/importer/decoded.h"

namespace xav::import {
namespace {

// Each word is parsed on its own as a body group. std::get throws if a word comes back as another
// kind of group, so a mistyped case ends the test instead of slipping through as no weather.
std::vector<WeatherGroup> Weather(std::string_view words) {
  std::vector<WeatherGroup> weather;
  for (const auto word : SplitWords(words)) {
    // ParseGroup takes a sequence of words, so the single word is wrapped in an array of one.
    const std::array one{word};
    weather.push_back(std::get<WeatherGroup>(ParseGroup(one, ReportPart::kBody).value));
  }
  return weather;
}

// One letter must stand for all the weather, so the kinds are ranked and the order of the words
// does not count: "-RA BR" and "BR -RA" both give R. Thunder beats hail and rain in "TSGRRA", and
// snow beats rain in "-RASN". '\0' means that no letter is written.
TEST(TranslationTest, ChoosesTheOneWeatherLetterTheDecoderShows) {
  const struct {
    const char* weather;
    char letter;
  } cases[] = {
      {"+TSRA", 'T'},
      {"TS", 'T'},
      {"-RA BR", 'R'},
      {"BR -RA", 'R'},
      {"TSGRRA", 'T'},
      {"GR", 'A'},
      {"GS", 'A'},
      {"-SN", 'S'},
      {"BLSN", 'S'},
      {"-RASN", 'S'},
      {"PL", 'S'},
      {"IC", 'S'},
      {"SG", 'S'},
      {"FZRA", 'R'},
      {"-SHRA", 'R'},
      {"-FZDZ", 'L'},
      {"DZ BR", 'L'},
      {"FG", 'F'},
      {"FZFG", 'F'},
      {"MIFG", 'F'},
      {"HZ", 'H'},
      {"FU", 'H'},
      {"DU", 'D'},
      {"BLSA", 'D'},
      {"PO", 'D'},
      {"SS", 'D'},
      {"+DS", 'D'},
      // Not at the station, or no letter of the decoder's.
      {"VCTS", '\0'},
      {"VCSH", '\0'},
      {"RERA", '\0'},
      {"UP", '\0'},
      {"+FC", '\0'},
      {"SQ", '\0'},
      {"VA", '\0'},
      {"PY", '\0'},
  };
  for (const auto& c : cases) EXPECT_EQ(WeatherLetter(Weather(c.weather)), c.letter) << c.weather;
}

// Unlike the single letter above, every kind that has an old form is written, run together without
// spaces. The intensity follows the first kind and is not repeated: "-SHRASN" becomes "RW-SW",
// with the minus after RW alone. Weather without an old form gives an empty string.
TEST(TranslationTest, WritesTheOldLettersOfAllTheWeather) {
  const struct {
    const char* weather;
    const char* letters;
  } cases[] = {
      {"-RA", "R-"},     {"+TSRA", "TRW+"}, {"TSGRRA", "TARW"}, {"-RASN", "R-S"}, {"-SHRASN", "RW-SW"},
      {"-RA BR", "R-F"}, {"FZRA", "ZR"},    {"-FZDZ", "ZL-"},   {"PL", "IP"},     {"GS", "SP"},
      {"MIFG", "GF"},    {"FU", "K"},       {"SA", "N"},        {"BLSN", "BS"},   {"BLDU", "BD"},
      {"PY", "BY"},      {"VCSH", ""},      {"RERA", ""},       {"UP", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OldWeatherLetters(Weather(c.weather)), c.letters) << c.weather;
  EXPECT_TRUE(HasFreezingWeather(Weather("-FZDZ BR")));
  // The freezing fog here is only in the vicinity, so it must not count as freezing weather at the
  // station.
  EXPECT_FALSE(HasFreezingWeather(Weather("-RA VCFZFG")));
}

// Builds a visibility in statute miles. With more_than set, the figure is a lower bound, which is
// why Miles(6, true) is expected as "10" and not "6".
VisibilityGroup Miles(double miles, bool more_than = false) {
  VisibilityGroup visibility;
  visibility.missing = false;
  visibility.statute_miles = miles;
  visibility.more_than = more_than;
  return visibility;
}

TEST(TranslationTest, WritesTheVisibilityTheDecoderShows) {
  // Fractions are cut, not rounded: 4000 metres is 2.49 miles and gives "2", and 9.99 gives 9.
  // Anything under a mile becomes 1. With a letter the number stops at 9, so 10 miles with T is
  // "9T", while without a letter it is "10". A missing visibility is written "M", which the
  // decoder shows as 1 mile.
  const struct {
    std::optional<VisibilityGroup> visibility;
    char letter;
    const char* word;
    const char* shown;
  } cases[] = {
      {Miles(0.125), 'F', "1F", "VISIBILITY 1 MILES FOG"},
      {Miles(1.5), '\0', "1", "VISIBILITY 1 MILES "},
      {Miles(3), 'R', "3R", "VISIBILITY 3 MILES RAIN"},
      {Miles(4000 / 1609.344), '\0', "2", "VISIBILITY 2 MILES "},
      {Miles(9.99), 'H', "9H", "VISIBILITY 9 MILES HAZE"},
      {Miles(10), '\0', "10", "VISIBILITY 10 MILES "},
      {Miles(10), 'T', "9T", "VISIBILITY 9 MILES THUNDERSTORMS"},
      {Miles(6, true), '\0', "10", "VISIBILITY 10 MILES "},
      {Miles(15), 'S', "9S", "VISIBILITY 9 MILES SNOW"},
      {std::nullopt, '\0', "M", "VISIBILITY 1 MILES "},
  };
  for (const auto& c : cases) {
    const std::string word = VisibilityWord(c.visibility, c.letter);
    // The word is checked first by itself and then through the decoder, so a failure tells whether
    // the writing or the reading of it has changed.
    EXPECT_EQ(word, c.word);
    // The word ends the head, before the pressure group.
    const auto decoded = test::DecodedAs(ReportKindOf("SA"), "AAA SA 1200 " + word + " 132/86/50/2710/992");
    // ASSERT leaves the test here when there are too few items, which keeps the index 3 below
    // within bounds.
    ASSERT_GE(decoded.items.size(), 4u);
    EXPECT_EQ(decoded.items[3], c.shown) << word;
  }
}

SkyGroup Layer(const char* cover, std::optional<int> hundreds) {
  return SkyGroup{SkyGroup::Kind::kLayer, cover, hundreds};
}

TEST(TranslationTest, WritesTheSkyWithItsCeilingDesignator) {
  const SkyGroup vertical{SkyGroup::Kind::kVertical, "", 2};
  // A default SkyGroup is the clear sky: the last check expects CLR from it.
  const SkyGroup clear{};
  using Words = std::vector<std::string>;
  // FEW has no word of its own and is written SCT. The designator goes to the lowest BKN or OVC
  // layer alone, so 120 becomes "M120" and the 250 above it stays bare.
  EXPECT_EQ(SkyWords({Layer("FEW", 30), Layer("SCT", 90), Layer("BKN", 120), Layer("OVC", 250)}, 'M'),
            (Words{"30", "SCT", "90", "SCT", "M120", "BKN", "250", "OVC"}));
  // A vertical visibility has no cover, but is written as an overcast ceiling at its height.
  EXPECT_EQ(SkyWords({vertical}, 'M'), (Words{"M2", "OVC"}));
  EXPECT_EQ(SkyWords({Layer("OVC", 7), Layer("BKN", 15)}, 'C'), (Words{"C7", "OVC", "15", "BKN"}));
  // A layer of unknown height or cover has no old form; clear is CLR once.
  EXPECT_EQ(SkyWords({Layer("BKN", std::nullopt), Layer("", 30), Layer("OVC", 0)}, 'M'), (Words{"M0", "OVC"}));
  EXPECT_EQ(SkyWords({clear, clear}, 'C'), (Words{"CLR"}));
}

// The direction is rounded to tens of degrees, so 225 gives 23, and north is 36, not 00: 4 degrees
// rounds to 0 and is written 36. That leaves 00 for variable wind. Speed and gust have two digits
// each and stop at 99, so 120 gusting 150 becomes "99G99".
TEST(TranslationTest, WritesTheWindField) {
  const struct {
    WindGroup wind;
    const char* field;
  } cases[] = {
      {{WindGroup::Kind::kDirection, 220, 10, std::nullopt}, "2210"},
      {{WindGroup::Kind::kDirection, 225, 10, 25}, "2310G25"},
      {{WindGroup::Kind::kDirection, 360, 5, std::nullopt}, "3605"},
      {{WindGroup::Kind::kDirection, 4, 5, std::nullopt}, "3605"},
      {{WindGroup::Kind::kDirection, 350, 120, 150}, "3599G99"},
      {{WindGroup::Kind::kCalm, 0, 0, std::nullopt}, "3600"},
      {{WindGroup::Kind::kVariable, 0, 3, std::nullopt}, "0003"},
      {{WindGroup::Kind::kMissing, 0, 0, std::nullopt}, "M"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindField(c.wind), c.field);
  EXPECT_EQ(WindField(std::nullopt), "M");
  // Calm is shown as calm: the decoder turns only 0000 into 01 knots.
  const auto decoded = test::DecodedAs(ReportKindOf("SA"), "AAA SA 1200 10 132/86/50/3600/992");
  EXPECT_EQ(decoded.items.back(), "WIND FROM 360 DEGREES AT 00 KNOTS ");
}

// The decoder shows Celsius rounded down, so the field must be rounded up. 23 C is 73.4 F: 74
// reads back as 23.3, shown as 23, but 73 would read back as 22.8, shown as 22. Values from 0 to 9
// get a leading zero, as in "05".
TEST(TranslationTest, WritesTheFahrenheitThatShowsTheReportedCelsius) {
  EXPECT_EQ(TemperatureField(23), "74");
  EXPECT_EQ(TemperatureField(-5), "23");
  EXPECT_EQ(TemperatureField(-20), "-4");
  EXPECT_EQ(TemperatureField(-15), "05");
  EXPECT_EQ(TemperatureField(std::nullopt), "M");
  // Every whole degree a report can hold comes back as itself.
  for (int celsius = -70; celsius <= 60; ++celsius) {
    const auto field = TemperatureField(celsius);
    const auto decoded = test::DecodedAs(ReportKindOf("SA"), "AAA SA 1200 10 132/" + field + "/M/2710/992");
    EXPECT_EQ(decoded.items[6], "TEMPERATURE " + field + " DEG F (" + std::to_string(celsius) + ") C");
    // And it is the least such: a degree less shows a degree less.
    const int fahrenheit = std::stoi(field);
    // Dividing by 9.0 keeps the fraction for std::floor. Integer division would cut toward zero:
    // for -5 C the field is 23, and one degree less gives -50 / 9, which must become -6, not -5.
    EXPECT_EQ(std::floor((fahrenheit - 1 - 32) * 5 / 9.0), celsius - 1) << celsius;
  }
}

TEST(TranslationTest, ThePressureFieldShowsTheReportedAltimeter) {
  // The model of the decoder's reading agrees with the decoder on every field.
  for (int code = 0; code < 1000; ++code) {
    // The field has three digits, so 7 is sent as "007".
    std::string field = std::to_string(code);
    while (field.size() < 3) field.insert(0, "0");
    const auto decoded = test::DecodedAs(ReportKindOf("SA"), "AAA SA 1200 10 " + field + "/86/50/2710/992");
    ASSERT_GE(decoded.items.size(), 6u);
    EXPECT_THAT(decoded.items[5], testing::EndsWith("ALTIMETER SETTING " + AltimeterShownForCode(code) + " INCHES"));
  }
  // The code is the pressure in tenths of a hectopascal without its leading digits: 132 is 1013.2,
  // or 29.92 inches. The ends meet near 550, where 551 stands for 955.1 (28.20 inches) and 549 for
  // 1054.9 (31.15 inches). Settings beyond them have no code.
  const struct {
    int hundredths;
    std::optional<int> code;
  } cases[] = {
      {3014, 207},  // 205 to 208 all show 30.14; 1020.7 is nearest to 30.14 inches
      {2992, 132}, {2820, 551}, {3115, 549}, {2819, std::nullopt}, {3116, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PressureCodeOfAltimeter(c.hundredths), c.code) << c.hundredths;
  // Each setting the decoder can show has its field.
  for (int hundredths = 2820; hundredths <= 3115; ++hundredths) {
    const auto code = PressureCodeOfAltimeter(hundredths);
    ASSERT_TRUE(code) << hundredths;
    EXPECT_EQ(AltimeterShownForCode(*code), std::to_string(hundredths / 100) + "." +
                                                (hundredths % 100 < 10 ? "0" : "") + std::to_string(hundredths % 100));
  }
  // 1013 hectopascals is 29.914 inches, hence 2991 and not the familiar 2992, which belongs to
  // 1013.25.
  EXPECT_EQ(AltimeterHundredths({AltimeterGroup::Unit::kHectopascals, 1013}), 2991);
  EXPECT_EQ(AltimeterHundredths({AltimeterGroup::Unit::kHundredthsOfAnInch, 3014}), 3014);
}

TEST(TranslationTest, WritesTheChangeWordOfALaterPeriod) {
  // Only the kind and the start hour are set. The hour shows in the word for kFrom and kBecoming,
  // padded to two digits; for kTemporary and kProbability it is given but does not appear.
  const auto change = [](ChangeGroup::Kind kind, std::optional<int> hour) {
    ChangeGroup group;
    group.kind = kind;
    group.start_hour = hour;
    return ChangeWord(group);
  };
  EXPECT_EQ(change(ChangeGroup::Kind::kFrom, 2), "02Z");
  EXPECT_EQ(change(ChangeGroup::Kind::kBecoming, 14), "14Z");
  EXPECT_EQ(change(ChangeGroup::Kind::kTemporary, 14), "OCNL");
  EXPECT_EQ(change(ChangeGroup::Kind::kProbability, 20), "CHC");
  EXPECT_EQ(change(ChangeGroup::Kind::kNoSignificantChange, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace xav::import
