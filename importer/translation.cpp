/*
 * Writes the decoded groups of a report as the words and fields of the old form, shaped by what
 * the old decoder makes of them. Each public function handles one kind of group and keeps nothing
 * between calls, except for a table of pressures that is built once. Weather goes two ways:
 * WeatherLetter picks the single letter that VisibilityWord appends, and OldWeatherLetters writes
 * all the groups at the station. Missing values come out as M or as an empty optional, depending
 * on the field.
 */
#include "importer/translation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "oldform/sky_words.h"
#include "oldform/weather_letters.h"
#include "text/text_rules.h"

namespace xav::import {
namespace {

// For hectopascals in a report only. The search for a pressure code uses the decoder's own
// constant below, because it has to match what the decoder will show.
constexpr double kHectopascalsPerInch = 33.8639;
// The constant by which the observation decoder turns millibars into inches.
constexpr double kDecoderMillibarsPerInch = 33.86387;
// Speeds and gusts have two digits each; a higher one is written as 99, since a third digit would
// shift the field.
constexpr int kMostKnots = 99;

bool AtStation(const WeatherGroup& group) { return !group.vicinity && !group.recent; }

// The letters in the order the decoder's one letter is chosen by.
struct LetterRule {
  char letter;
  std::array<std::string_view, 5> phenomena;  // any of them, with any descriptor
  bool thunderstorm = false;                  // the TS descriptor
};

// The order is the ranking: with snow and mist reported together, the snow letter is chosen.
constexpr std::array kLetterRules{
    LetterRule{oldform::kThunderstorms, {}, true},
    LetterRule{oldform::kHail, {"GR", "GS"}},
    LetterRule{oldform::kSnow, {"SN", "SG", "PL", "IC"}},
    LetterRule{oldform::kRain, {"RA"}},
    LetterRule{oldform::kDrizzle, {"DZ"}},
    LetterRule{oldform::kFog, {"FG", "BR"}},
    LetterRule{oldform::kHaze, {"HZ", "FU"}},
    LetterRule{oldform::kDust, {"DU", "SA", "PO", "SS", "DS"}},
};

bool Matches(const LetterRule& rule, const WeatherGroup& group) {
  if (rule.thunderstorm) return group.descriptor == "TS";
  for (const auto phenomenon : rule.phenomena) {
    // Rules with fewer than five names leave the other places empty, and these must not match.
    if (!phenomenon.empty() && group.Has(phenomenon)) return true;
  }
  return false;
}

struct OldLetters {
  std::string_view phenomenon;
  std::string_view plain;    // as the only or a steady precipitation
  std::string_view showers;  // with SH or TS
};

// Precipitation first: its intensity goes after its letters.
constexpr std::array kPrecipitation{
    OldLetters{"RA", "R", "RW"},  OldLetters{"DZ", "L", "L"},    OldLetters{"SN", "S", "SW"},
    OldLetters{"SG", "SG", "SG"}, OldLetters{"IC", "IC", "IC"},  OldLetters{"PL", "IP", "IPW"},
    OldLetters{"GR", "A", "A"},   OldLetters{"GS", "SP", "SPW"},
};

struct Obstruction {
  std::string_view phenomenon;
  std::string_view descriptor;  // the descriptor this entry needs, or empty for any other
  std::string_view letters;
};

// An entry that needs a descriptor must stand before the general one for the same phenomenon: MI
// FG finds GF, while FZ FG passes on to F. SN has no general entry, as plain snow is
// precipitation.
constexpr std::array kObstructions{
    Obstruction{"FG", "MI", "GF"}, Obstruction{"FG", "", "F"},    Obstruction{"BR", "", "F"},
    Obstruction{"HZ", "", "H"},    Obstruction{"FU", "", "K"},    Obstruction{"SN", "BL", "BS"},
    Obstruction{"SN", "DR", "BS"}, Obstruction{"DU", "BL", "BD"}, Obstruction{"DU", "DR", "BD"},
    Obstruction{"DU", "", "D"},    Obstruction{"SA", "BL", "BN"}, Obstruction{"SA", "DR", "BN"},
    Obstruction{"SA", "", "N"},    Obstruction{"PY", "", "BY"},   Obstruction{"DS", "", "D"},
    Obstruction{"SS", "", "N"},
};

std::string_view ObstructionLetters(std::string_view phenomenon, std::string_view descriptor) {
  for (const auto& entry : kObstructions) {
    if (entry.phenomenon != phenomenon) continue;
    if (entry.descriptor.empty() || entry.descriptor == descriptor) return entry.letters;
  }
  return {};
}

// The descriptor picks the column: TS with RA and an intensity of + gives T, RW and +, so TRW+; FZ
// with RA gives ZR.
std::string LettersOf(const WeatherGroup& group) {
  std::string letters;
  const bool thunder = group.descriptor == "TS";
  if (thunder) letters = "T";
  const bool showery = thunder || group.descriptor == "SH";
  const bool freezing = group.descriptor == "FZ";
  bool intensity_written = false;
  for (const auto& phenomenon : group.phenomena) {
    // Blowing and drifting snow is an obstruction, not a precipitation.
    if (group.descriptor == "BL" || group.descriptor == "DR") {
      letters += ObstructionLetters(phenomenon, group.descriptor);
      continue;
    }
    const OldLetters* precipitation = nullptr;
    for (const auto& entry : kPrecipitation) {
      if (entry.phenomenon == phenomenon) precipitation = &entry;
    }
    if (precipitation == nullptr) {
      letters += ObstructionLetters(phenomenon, group.descriptor);
      continue;
    }
    if (freezing && phenomenon == "RA") {
      letters += "ZR";
    } else if (freezing && phenomenon == "DZ") {
      letters += "ZL";
    } else {
      letters += showery ? precipitation->showers : precipitation->plain;
    }
    // The group has one intensity, written after its first precipitation only: RA SN with - gives
    // R-S.
    if (!intensity_written) {
      letters += group.intensity;
      intensity_written = true;
    }
  }
  return letters;
}

std::string Padded(int value, std::size_t digits) {
  std::string text = std::to_string(value);
  while (text.size() < digits) text.insert(0, "0");
  return text;
}

std::string Speed(int knots) { return TwoDigits(std::clamp(knots, 0, kMostKnots)); }

// The decoder's reading of a pressure field: above 550 the pressure is
// 9xx.x millibars, otherwise 10xx.x (987 is 998.7, 150 is 1015.0), built
// and read back as its text.
double DecoderMillibars(int code) {
  const std::string field = Padded(code, 3);
  const std::string prefix = NumericValue(field) > 550 ? "9" : "10";
  const double whole = RoundHalfEven(NumericValue(Left(field, 2)));
  const double tenth = RoundHalfEven(NumericValue(Right(field, 1)));
  std::string pressure = PlainNumber(whole) + "." + PlainNumber(tenth);
  // Below 10 a zero fills the tens place: field 050 reads as 5.0 and becomes 1005.0.
  pressure = NumericValue(pressure) >= 10 ? prefix + pressure : prefix + "0" + pressure;
  return NumericValue(pressure);
}

}  // namespace

std::string TwoDigits(int value) { return Padded(value, 2); }

char WeatherLetter(const std::vector<WeatherGroup>& weather) {
  // The rules are the outer loop, so rank decides and not the order of the groups in the report.
  for (const auto& rule : kLetterRules) {
    for (const auto& group : weather) {
      if (AtStation(group) && Matches(rule, group)) return rule.letter;
    }
  }
  return '\0';
}

std::string OldWeatherLetters(const std::vector<WeatherGroup>& weather) {
  std::string letters;
  for (const auto& group : weather) {
    if (AtStation(group)) letters += LettersOf(group);
  }
  return letters;
}

// Any FZ group at the station counts, freezing fog as well as freezing rain.
bool HasFreezingWeather(const std::vector<WeatherGroup>& weather) {
  for (const auto& group : weather) {
    if (AtStation(group) && group.descriptor == "FZ") return true;
  }
  return false;
}

std::string VisibilityWord(const std::optional<VisibilityGroup>& visibility, char weather_letter) {
  const std::string letter = weather_letter == '\0' ? "" : std::string(1, weather_letter);
  // M reads as no number, which the decoder shows as 1; the letter still counts.
  if (!visibility || visibility->missing) return "M" + letter;
  // A little below a whole mile in binary is still that mile: 3/16 * 16 is 3.
  const double miles = std::floor(visibility->statute_miles + 1e-9);
  // Ten miles or more is written 10 only when no letter follows; with one it becomes 9 and the
  // letter.
  if (visibility->more_than || miles >= 10) return letter.empty() ? "10" : "9" + letter;
  // Whole miles only, rounded down but never below 1: 2.5 gives 2, and 0.5 gives 1.
  return std::to_string(std::max(1, static_cast<int>(miles))) + letter;
}

// Only the first broken or overcast layer is marked as the ceiling: with designator E, BKN at 30
// and OVC at 80 give E30 BKN 80 OVC.
std::vector<std::string> SkyWords(const std::vector<SkyGroup>& sky, char ceiling_designator) {
  std::vector<std::string> words;
  bool ceiling_found = false;
  for (const auto& group : sky) {
    if (group.kind == SkyGroup::Kind::kClear) {
      if (words.empty() || words.back() != oldform::kClear) words.emplace_back(oldform::kClear);
      continue;
    }
    // A layer without a height is dropped before the ceiling test, so the next BKN or OVC can
    // still be marked.
    if (!group.hundreds) continue;
    const std::string height = std::to_string(*group.hundreds);
    if (group.kind == SkyGroup::Kind::kVertical) {
      // Vertical visibility takes M whatever the designator, and counts as the ceiling for the
      // layers after it.
      words.push_back("M" + height);
      words.emplace_back(oldform::kOvercast);
      ceiling_found = true;
      continue;
    }
    if (group.cover.empty()) continue;
    const bool ceiling = !ceiling_found && (group.cover == "BKN" || group.cover == "OVC");
    if (ceiling) ceiling_found = true;
    words.push_back(ceiling ? std::string(1, ceiling_designator) + height : height);
    words.emplace_back(group.cover == "FEW" ? oldform::kScattered : std::string_view(group.cover));
  }
  return words;
}

std::string WindField(const std::optional<WindGroup>& wind) {
  if (!wind) return "M";
  std::string direction;
  switch (wind->kind) {
    case WindGroup::Kind::kMissing: return "M";
    case WindGroup::Kind::kCalm:
      // The decoder turns only 0000 into a light north wind.
      return "3600";
    case WindGroup::Kind::kVariable: direction = "00"; break;
    case WindGroup::Kind::kDirection: {
      int tens = (wind->degrees + 5) / 10;  // nearest ten, halves up
      // 1 to 4 degrees round to 0, but north is written 36.
      if (tens == 0 || tens > 36) tens = 36;
      direction = TwoDigits(tens);
      break;
    }
  }
  std::string text = direction + Speed(wind->speed_knots);
  if (wind->gust_knots) text += "G" + Speed(*wind->gust_knots);
  return text;
}

std::string TemperatureField(const std::optional<int>& celsius) {
  if (!celsius) return "M";
  // F = 32 + 9 C / 5 rounded up, the least whose (F - 32) * 5 / 9 rounds down to C.
  const int nine_c = 9 * *celsius;
  // Integer division drops the fraction toward zero, which already rounds a negative value up; a
  // positive one needs the 4 added. 21 C gives 193 / 5 = 38, so 70 F; -17 C gives -30, so 2 F,
  // written 02.
  const int fahrenheit = 32 + (nine_c >= 0 ? (nine_c + 4) / 5 : -((-nine_c) / 5));
  return fahrenheit < 0 ? "-" + std::to_string(-fahrenheit) : Padded(fahrenheit, 2);
}

int AltimeterHundredths(const AltimeterGroup& altimeter) {
  if (altimeter.unit == AltimeterGroup::Unit::kHundredthsOfAnInch) return altimeter.value;
  // 1013 hPa gives 29.914 inches, so 2991.
  return static_cast<int>(std::lround(altimeter.value / kHectopascalsPerInch * 100));
}

std::string AltimeterShownForCode(int code) {
  return FixedDecimals(DecoderMillibars(code) / kDecoderMillibarsPerInch, 2);
}

// Finds the field by trying all thousand, since the decoder's rounding can make neighbours show
// the same altimeter; the one nearest the exact pressure wins. For 2992 that pressure is 1013.207,
// and 132, read as 1013.2, is nearest. The fields cover 955.1 to 1055.0 millibars, so an altimeter
// well outside that gets nothing.
std::optional<int> PressureCodeOfAltimeter(int hundredths) {
  // What the decoder shows for each of the thousand fields, in hundredths.
  static const std::array<int, 1000> kShown = [] {
    // Filled on the first call and kept, because each entry goes through several text conversions.
    std::array<int, 1000> shown{};
    for (int code = 0; code < 1000; ++code) {
      shown[static_cast<std::size_t>(code)] =
          static_cast<int>(std::lround(NumericValue(AltimeterShownForCode(code)) * 100));
    }
    return shown;
  }();
  const double exact = hundredths / 100.0 * kDecoderMillibarsPerInch;
  std::optional<int> best;
  double best_distance = std::numeric_limits<double>::infinity();
  for (int code = 0; code <= 999; ++code) {
    if (kShown[static_cast<std::size_t>(code)] != hundredths) continue;
    const double distance = std::abs(DecoderMillibars(code) - exact);
    if (distance < best_distance) {
      best = code;
      best_distance = distance;
    }
  }
  return best;
}

std::optional<std::string> ChangeWord(const ChangeGroup& change) {
  switch (change.kind) {
    case ChangeGroup::Kind::kFrom:
    case ChangeGroup::Kind::kBecoming:
      // Both kinds are written by their start hour alone, 6 as 06Z, so without one there is no
      // word.
      if (!change.start_hour) return std::nullopt;
      return TwoDigits(*change.start_hour) + "Z";
    case ChangeGroup::Kind::kTemporary: return "OCNL";
    case ChangeGroup::Kind::kProbability: return "CHC";
    case ChangeGroup::Kind::kNoSignificantChange: break;
  }
  return std::nullopt;
}

}  // namespace xav::import
