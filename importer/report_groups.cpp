/*
 * Turns single groups of today's reports into the words of the old form in two steps: a reader
 * fills a small struct or refuses the text, and a writer spells that struct in the old letters and
 * digits. Wind, weather and sky readers take one group, while the visibility reader works on a
 * token list and moves the caller's index. Units are converted while reading, so the writers see
 * only knots, sixteenths of a mile and hundreds of feet. What the old form cannot express is
 * clamped, rounded or left out by the writers, without an error. The functions keep no state
 * between calls; the tables are constant.
 */
#include "importer/report_groups.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace xav::import {
namespace {

// Speeds are multiplied by this and then rounded: 10MPS gives 19.43844, so 19 knots.
constexpr double kKnotsPerMetrePerSecond = 1.943844;
constexpr double kKilometresPerNauticalMile = 1.852;
constexpr double kMetresPerStatuteMile = 1609.344;

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Two digits; 100 knots and more cannot be held by the old groups.
std::string TwoDigitSpeed(int knots) {
  if (knots > 99) knots = 99;
  if (knots < 0) knots = 0;
  std::string text = std::to_string(knots);
  return text.size() < 2 ? "0" + text : text;
}

// The values, in sixteenths of a mile, that the old form reported.
constexpr std::array<int, 30> kReportableSixteenths{
    0,  1,  2,  3,  4,  5,  6,  8,  10, 12, 14, 16,  18,  20,  22,
    24, 26, 28, 30, 32, 36, 40, 44, 48, 64, 80, 96, 112, 128, 160};

// Works in sixteenths: 5000 metres are 3.107 miles or 49.7 sixteenths, which lies nearer to 48
// than to 64 and so gives 3 miles. Values beyond the table's end stay at 160, ten miles.
int NearestReportable(double miles) {
  const double sixteenths = miles * 16;
  int best = kReportableSixteenths.front();
  for (const int value : kReportableSixteenths) {
    // Ties go to the lower value: the strict comparison keeps the first.
    if (std::abs(value - sixteenths) < std::abs(best - sixteenths)) best = value;
  }
  return best;
}

// "1/2" or "15/16" as sixteenths; nothing for other texts.
std::optional<int> FractionSixteenths(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto top = text.substr(0, slash);
  const auto bottom = text.substr(slash + 1);
  if (!IsDigits(top) || !IsDigits(bottom) || top.size() > 2 || bottom.size() > 2) {
    return std::nullopt;
  }
  const int denominator = DigitsValue(bottom);
  // Zero is tested first, as the remainder by zero is undefined. Only divisors of 16 pass, so the
  // result is exact: 3/4 is 3 * 4 = 12, while 1/3 is refused.
  if (denominator == 0 || 16 % denominator != 0) return std::nullopt;
  return DigitsValue(top) * (16 / denominator);
}

struct OldLetters {
  std::string_view phenomenon;
  std::string_view plain;    // as the only or a steady precipitation
  std::string_view showers;  // with SH or TS
};

// Today's weather codes and the old letters. Precipitation first: its
// intensity goes after its letters.
constexpr std::array kPrecipitation{
    OldLetters{"RA", "R", "RW"},  OldLetters{"DZ", "L", "L"},   OldLetters{"SN", "S", "SW"},
    OldLetters{"SG", "SG", "SG"}, OldLetters{"IC", "IC", "IC"}, OldLetters{"PL", "IP", "IPW"},
    OldLetters{"GR", "A", "A"},   OldLetters{"GS", "SP", "SPW"},
};

// One row of a table searched from the top, where the first row that fits decides.
struct Obstruction {
  std::string_view phenomenon;
  std::string_view descriptor;  // the descriptor this entry needs, or empty for any other
  std::string_view letters;
};

// Rows that need a descriptor must stand before the row of the same phenomenon without one. If FG
// with an empty descriptor came first, MIFG would give F and never GF.
constexpr std::array kObstructions{
    Obstruction{"FG", "MI", "GF"}, Obstruction{"FG", "", "F"},   Obstruction{"BR", "", "F"},
    Obstruction{"HZ", "", "H"},    Obstruction{"FU", "", "K"},   Obstruction{"SN", "BL", "BS"},
    Obstruction{"SN", "DR", "BS"}, Obstruction{"DU", "BL", "BD"}, Obstruction{"DU", "DR", "BD"},
    Obstruction{"DU", "", "D"},    Obstruction{"SA", "BL", "BN"}, Obstruction{"SA", "DR", "BN"},
    Obstruction{"SA", "", "N"},    Obstruction{"PY", "", "BY"},  Obstruction{"DS", "", "D"},
    Obstruction{"SS", "", "N"},
};

constexpr std::array<std::string_view, 8> kDescriptors{"MI", "PR", "BC", "DR",
                                                       "BL", "SH", "TS", "FZ"};
// Holds more codes than the old letters cover: SQ or VA must still be recognised, or the whole
// group would be refused, and OldWeather then adds nothing for them.
constexpr std::array<std::string_view, 23> kPhenomena{
    "DZ", "RA", "SN", "SG", "IC", "PL", "GR", "GS", "UP", "BR", "FG", "FU",
    "VA", "DU", "SA", "HZ", "PY", "PO", "SQ", "FC", "SS", "DS", "NSW"};

// The pointer leads into the constant table, so it stays valid; null means that the phenomenon is
// no precipitation.
const OldLetters* PrecipitationOf(std::string_view phenomenon) {
  for (const auto& entry : kPrecipitation) {
    if (entry.phenomenon == phenomenon) return &entry;
  }
  return nullptr;
}

std::string_view ObstructionLetters(std::string_view phenomenon, std::string_view descriptor) {
  for (const auto& entry : kObstructions) {
    if (entry.phenomenon != phenomenon) continue;
    if (entry.descriptor.empty() || entry.descriptor == descriptor) return entry.letters;
  }
  return {};
}

}  // namespace

int RoundHalfAway(double value) { return static_cast<int>(std::lround(value)); }

bool IsDigits(std::string_view text) {
  // An empty text is no number, which lets callers cut off a prefix or suffix and test what is
  // left without a check of their own.
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Checks neither the characters nor overflow. The callers in these functions test with IsDigits
// first and pass at most four digits.
int DigitsValue(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Takes the unit off the end first, then reads three characters of direction, the speed, and a
// gust after G. Any part that does not fit refuses the whole group.
std::optional<Wind> ParseWind(std::string_view group) {
  double factor = 1;
  if (EndsWith(group, "KT")) {
    group.remove_suffix(2);
  } else if (EndsWith(group, "MPS")) {
    group.remove_suffix(3);
    factor = kKnotsPerMetrePerSecond;
  } else if (EndsWith(group, "KMH")) {
    group.remove_suffix(3);
    // 20KMH becomes 20 / 1.852 = 10.8, so 11 knots.
    factor = 1 / kKilometresPerNauticalMile;
  } else {
    return std::nullopt;
  }
  Wind wind;
  // The fresh Wind is of kind kMissing already, so /////KT returns it unchanged.
  if (group.size() >= 5 && group.find_first_not_of('/') == std::string_view::npos) return wind;
  // Three characters of direction and two of speed are the least; the substr calls below rely on
  // this length.
  if (group.size() < 5) return std::nullopt;
  const auto direction = group.substr(0, 3);
  auto rest = group.substr(3);
  // P99 is "more than 99".
  if (!rest.empty() && rest.front() == 'P') rest.remove_prefix(1);
  const auto gust_at = rest.find('G');
  // Without a G, gust_at is npos and substr takes all the rest as the speed.
  const auto speed = rest.substr(0, gust_at);
  if (!IsDigits(speed) || speed.size() > 3) return std::nullopt;
  if (gust_at != std::string_view::npos) {
    auto gust = rest.substr(gust_at + 1);
    if (!gust.empty() && gust.front() == 'P') gust.remove_prefix(1);
    if (!IsDigits(gust) || gust.size() > 3) return std::nullopt;
    wind.gust_knots = RoundHalfAway(DigitsValue(gust) * factor);
  }
  wind.speed_knots = RoundHalfAway(DigitsValue(speed) * factor);
  if (direction == "VRB") {
    wind.kind = Wind::Kind::kVariable;
  } else if (IsDigits(direction)) {
    wind.degrees = DigitsValue(direction);
    if (wind.degrees > 360) return std::nullopt;
    // Calm needs both zeros, and the speed is judged after conversion and rounding. 00005KT stays
    // a direction of 0 degrees, which OldWind writes as 36.
    wind.kind = wind.degrees == 0 && wind.speed_knots == 0 ? Wind::Kind::kCalm
                                                           : Wind::Kind::kDirection;
  } else {
    return std::nullopt;
  }
  return wind;
}

std::string OldWind(const Wind& wind) {
  std::string direction;
  switch (wind.kind) {
    case Wind::Kind::kMissing:
      return "M";
    case Wind::Kind::kCalm:
      return "0000";
    case Wind::Kind::kVariable:
      direction = "00";
      break;
    case Wind::Kind::kDirection: {
      // 275 degrees give 280 / 10 = 28, and 274 give 27. From 0 to 4 degrees the result is 0,
      // which is north and must be written 36, because 00 stands for a variable wind.
      int tens = (wind.degrees + 5) / 10;  // nearest ten, halves up
      if (tens == 0 || tens > 36) tens = 36;
      direction = tens < 10 ? "0" + std::to_string(tens) : std::to_string(tens);
      break;
    }
  }
  std::string text = direction + TwoDigitSpeed(wind.speed_knots);
  if (wind.gust_knots) text += "G" + TwoDigitSpeed(*wind.gust_knots);
  return text;
}

// The caller must make sure that i is within tokens. On false both i and visibility are as they
// were, so the same token can be tried as another group.
bool TakeVisibility(const std::vector<std::string_view>& tokens, std::size_t& i,
                    Visibility& visibility) {
  std::string_view token = tokens[i];
  if (token == "CAVOK") {
    visibility = Visibility{false, 96, false, true};
    ++i;
    return true;
  }
  // A whole number of miles followed by a fraction: 1 1/2SM.
  if (IsDigits(token) && token.size() == 1 && i + 1 < tokens.size() && EndsWith(tokens[i + 1], "SM")) {
    auto fraction = tokens[i + 1];
    fraction.remove_suffix(2);
    if (const auto part = FractionSixteenths(fraction)) {
      // 1 1/2SM gives 1 * 16 + 8 = 24 sixteenths.
      visibility = Visibility{false, DigitsValue(token) * 16 + *part, false, false};
      i += 2;
      return true;
    }
  }
  if (EndsWith(token, "SM")) {
    token.remove_suffix(2);
    Visibility read{false, 0, false, false};
    if (!token.empty() && token.front() == 'M') {
      read.less_than = true;
      token.remove_prefix(1);
    } else if (!token.empty() && token.front() == 'P') {
      read.more_than = true;
      token.remove_prefix(1);
    }
    // Tested after M or P is taken off and before the digits, since slashes would fail both number
    // forms and be refused.
    if (!token.empty() && token.find_first_not_of('/') == std::string_view::npos) {
      visibility = Visibility{};  // ////SM: not measured
      ++i;
      return true;
    }
    if (IsDigits(token) && token.size() <= 3) {
      read.sixteenths = DigitsValue(token) * 16;
    } else if (const auto part = FractionSixteenths(token)) {
      read.sixteenths = *part;
    } else {
      return false;
    }
    visibility = read;
    ++i;
    return true;
  }
  // Metres, with an optional NDV or direction of the lowest value.
  std::string_view metres = token.substr(0, std::min<std::size_t>(4, token.size()));
  const auto suffix = token.substr(metres.size());
  // The list of suffixes keeps other groups out that begin with four digits: 21012KT leaves 2KT
  // and 0612/0618 leaves /0618, and neither is taken for metres.
  if (metres.size() == 4 && (suffix.empty() || suffix == "NDV" || suffix == "N" || suffix == "S" ||
                             suffix == "E" || suffix == "W" || suffix == "NE" || suffix == "NW" ||
                             suffix == "SE" || suffix == "SW")) {
    if (metres == "////") {
      visibility = Visibility{};
      ++i;
      return true;
    }
    if (!IsDigits(metres)) return false;
    const int value = DigitsValue(metres);
    if (value == 9999) {
      // 96 sixteenths are 6 miles, the same value that P6SM gives.
      visibility = Visibility{false, 96, false, true};
    } else {
      // The largest value that comes here, 9998 metres, is 99.4 sixteenths and gives 96, so metres
      // never yield more than 6 miles.
      visibility = Visibility{false, NearestReportable(value / kMetresPerStatuteMile), false, false};
    }
    ++i;
    return true;
  }
  return false;
}

std::string OldVisibility(const Visibility& visibility) {
  if (visibility.missing) return "M";
  const int whole = visibility.sixteenths / 16;
  int top = visibility.sixteenths % 16;
  // Whole miles must leave here: with top at 0 the halving loop below would never end.
  if (top == 0) return std::to_string(whole);
  int bottom = 16;
  // Halves both parts until the top is odd, which is the lowest form: 24 sixteenths leave 8/16,
  // then 4/8, 2/4 and 1/2, written 1 1/2.
  while (top % 2 == 0) {
    top /= 2;
    bottom /= 2;
  }
  const std::string fraction = std::to_string(top) + "/" + std::to_string(bottom);
  return whole == 0 ? fraction : std::to_string(whole) + " " + fraction;
}

std::optional<WeatherGroup> ParseWeather(std::string_view group) {
  WeatherGroup weather;
  // A group has either a sign or VC, not both; after a sign, VC is no known code and the group is
  // refused.
  if (group.starts_with('-') || group.starts_with('+')) {
    weather.intensity = std::string(group.substr(0, 1));
    group.remove_prefix(1);
  } else if (group.starts_with("VC")) {
    weather.vicinity = true;
    group.remove_prefix(2);
  }
  for (const auto descriptor : kDescriptors) {
    if (group.starts_with(descriptor)) {
      weather.descriptor = std::string(descriptor);
      group.remove_prefix(2);
      // At most one descriptor is taken. A second one is not among the phenomena, so it makes the
      // loop below refuse the group.
      break;
    }
  }
  while (!group.empty()) {
    bool found = false;
    for (const auto phenomenon : kPhenomena) {
      if (group.starts_with(phenomenon)) {
        weather.phenomena.emplace_back(phenomenon);
        group.remove_prefix(phenomenon.size());
        found = true;
        break;
      }
    }
    // Text that is left over refuses the group as a whole; no half-read group is returned.
    if (!found) return std::nullopt;
  }
  // A descriptor may stand alone only as TS (thunderstorm) or SH (VCSH).
  if (weather.phenomena.empty() && weather.descriptor != "TS" && weather.descriptor != "SH") {
    // Catches an empty text and a lone sign as well, since neither has a descriptor or a
    // phenomenon.
    return std::nullopt;
  }
  return weather;
}

// Builds the letters in the order thunder, then the phenomena as reported. For +TSRA that is T,
// then RW from the showers column, then the sign: TRW+.
std::string OldWeather(const WeatherGroup& group) {
  if (group.vicinity) return {};
  std::string letters;
  const bool thunder = group.descriptor == "TS";
  if (thunder) letters = "T";
  const bool showery = thunder || group.descriptor == "SH";
  const bool freezing = group.descriptor == "FZ";
  bool intensity_written = false;
  for (const auto& phenomenon : group.phenomena) {
    // Blowing and drifting snow is an obstruction, not a precipitation.
    if (group.descriptor == "BL" || group.descriptor == "DR") {
      // This branch comes before the search for precipitation, where SN would be found as S; BLSN
      // has to give BS.
      letters += ObstructionLetters(phenomenon, group.descriptor);
      continue;
    }
    if (const OldLetters* precipitation = PrecipitationOf(phenomenon)) {
      if (freezing && phenomenon == "RA") {
        letters += "ZR";
      } else if (freezing && phenomenon == "DZ") {
        letters += "ZL";
      } else {
        letters += showery ? precipitation->showers : precipitation->plain;
      }
      // The sign is written once, after the first precipitation: -RASN becomes R-S. Without any
      // precipitation it is dropped, so +SS gives N and +TS gives T.
      if (!intensity_written) {
        letters += group.intensity;
        intensity_written = true;
      }
      continue;
    }
    letters += ObstructionLetters(phenomenon, group.descriptor);
  }
  return letters;
}

std::optional<SkyGroup> ParseSky(std::string_view group) {
  if (group == "SKC" || group == "CLR" || group == "NCD" || group == "NSC") {
    return SkyGroup{SkyGroup::Kind::kClear, "", std::nullopt};
  }
  // VV of another length goes on to the cover test below and is refused there.
  if (group.starts_with("VV") && group.size() == 5) {
    const auto height = group.substr(2);
    if (IsDigits(height)) return SkyGroup{SkyGroup::Kind::kVertical, "", DigitsValue(height)};
    if (height == "///") return SkyGroup{SkyGroup::Kind::kVertical, "", std::nullopt};
    return std::nullopt;
  }
  // Cover and height need six characters; a shorter text would also make substr(6) throw.
  if (group.size() < 6) return std::nullopt;
  const auto cover = group.substr(0, 3);
  if (cover != "FEW" && cover != "SCT" && cover != "BKN" && cover != "OVC") return std::nullopt;
  const auto height = group.substr(3, 3);
  const auto type = group.substr(6);
  // The cloud type is checked but not kept: BKN020CB and BKN020 give the same SkyGroup.
  if (!type.empty() && type != "CB" && type != "TCU" && type != "///") return std::nullopt;
  if (IsDigits(height)) return SkyGroup{SkyGroup::Kind::kLayer, std::string(cover), DigitsValue(height)};
  if (height == "///") return SkyGroup{SkyGroup::Kind::kLayer, std::string(cover), std::nullopt};
  return std::nullopt;
}

// A layer or a vertical visibility gives two words, a clear sky one. With the designator M, FEW003
// and OVC008 become 3 SCT M8 OVC; the leading zeros go when the height is written as a number.
std::vector<std::string> OldSky(const std::vector<SkyGroup>& sky,
                                std::string_view ceiling_designator) {
  std::vector<std::string> words;
  // Goes by the order of the list and not by height, so the layers must come lowest first for the
  // lowest to be marked.
  bool ceiling_found = false;
  for (const auto& group : sky) {
    if (group.kind == SkyGroup::Kind::kClear) {
      words.emplace_back("CLR");
      continue;
    }
    // Skipped before the ceiling is decided, so BKN/// does not use up the designator and a
    // following OVC020 still gets it.
    if (!group.hundreds) continue;
    const std::string height = std::to_string(*group.hundreds);
    if (group.kind == SkyGroup::Kind::kVertical) {
      words.push_back("W" + height);
      words.emplace_back("X");
      // The indefinite ceiling counts as the ceiling, so a BKN or OVC after it is written without
      // the designator.
      ceiling_found = true;
      continue;
    }
    const bool ceiling = !ceiling_found && (group.cover == "BKN" || group.cover == "OVC");
    if (ceiling) ceiling_found = true;
    words.push_back(ceiling ? std::string(ceiling_designator) + height : height);
    words.emplace_back(group.cover == "FEW" ? "SCT" : group.cover);
  }
  return words;
}

}  // namespace xav::import
