/*
 * Turns the words of a report into typed groups, one for each call of ParseGroup. The report part
 * picks the reader: heading and remarks look at a single word, while the body reader gets the
 * words that follow as well, since a visibility or change group can span several. The body parsers
 * run in a fixed order, each returns nothing for a form it does not know, and a word none accepts
 * becomes an OtherGroup. Where a group spans words, the Group carries their number, so that the
 * caller can step over them.
 */
#include "importer/groups.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace xav::import {
namespace {

constexpr double kKnotsPerMetrePerSecond = 1.943844;
constexpr double kKilometresPerNauticalMile = 1.852;
constexpr double kMetresPerStatuteMile = 1609.344;

bool IsUpperOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// shortest must be at least 1, because word[0] is read once the length tests have passed.
bool IsStationWord(std::string_view word, std::size_t shortest, std::size_t longest) {
  if (word.size() < shortest || word.size() > longest || word[0] < 'A' || word[0] > 'Z') return false;
  for (const char c : word) {
    if (!IsUpperOrDigit(c)) return false;
  }
  return true;
}

int RoundHalfAway(double value) { return static_cast<int>(std::lround(value)); }

// Tests the form and not the ranges: 051253Z gives 5, 12 and 53.
std::optional<TimeGroup> ParseTime(std::string_view word) {
  if (word.size() != 7 || word.back() != 'Z' || !IsDigits(word.substr(0, 6))) return std::nullopt;
  return TimeGroup{DigitsValue(word.substr(0, 2)), DigitsValue(word.substr(2, 2)), DigitsValue(word.substr(4, 2))};
}

std::optional<ValidPeriod> ParseValidPeriod(std::string_view word) {
  if (word.size() == 9 && word[4] == '/' && IsDigits(word.substr(0, 4)) && IsDigits(word.substr(5))) {
    return ValidPeriod{DigitsValue(word.substr(0, 2)), DigitsValue(word.substr(2, 2)), DigitsValue(word.substr(5, 2)),
                       DigitsValue(word.substr(7, 2))};
  }
  if (word.size() == 6 && IsDigits(word)) {
    // The six-digit form names one day, which is used for both ends: 050618 gives day 5 hour 6 to
    // day 5 hour 18.
    const int day = DigitsValue(word.substr(0, 2));
    return ValidPeriod{day, DigitsValue(word.substr(2, 2)), day, DigitsValue(word.substr(4, 2))};
  }
  return std::nullopt;
}

// Takes off the unit, then reads three characters of direction, the speed and an optional gust,
// with speeds turned into whole knots. 24008G15MPS gives 240 degrees, 8 x 1.943844 = 15.55, so 16
// knots, and a gust of 29.16, so 29.
std::optional<WindGroup> ParseWind(std::string_view group) {
  double factor = 1;
  if (group.ends_with("KT")) {
    group.remove_suffix(2);
  } else if (group.ends_with("MPS")) {
    group.remove_suffix(3);
    factor = kKnotsPerMetrePerSecond;
  } else if (group.ends_with("KMH")) {
    group.remove_suffix(3);
    factor = 1 / kKilometresPerNauticalMile;
  } else {
    return std::nullopt;
  }
  WindGroup wind;
  // A wind sent as slashes, such as /////KT, is still a wind group, returned with its default
  // values. This must come before the digit tests, which would refuse it.
  if (group.size() >= 5 && group.find_first_not_of('/') == std::string_view::npos) return wind;
  if (group.size() < 5) return std::nullopt;
  const auto direction = group.substr(0, 3);
  auto rest = group.substr(3);
  // P99 is "more than 99".
  if (rest.starts_with('P')) rest.remove_prefix(1);
  // Without a G the position is npos, and substr then takes the whole rest as the speed.
  const auto gust_at = rest.find('G');
  const auto speed = rest.substr(0, gust_at);
  // IsDigits is false for an empty text, so a gust with no speed before it, as in 240G15KT, is
  // refused here.
  if (!IsDigits(speed) || speed.size() > 3) return std::nullopt;
  if (gust_at != std::string_view::npos) {
    auto gust = rest.substr(gust_at + 1);
    if (gust.starts_with('P')) gust.remove_prefix(1);
    if (!IsDigits(gust) || gust.size() > 3) return std::nullopt;
    wind.gust_knots = RoundHalfAway(DigitsValue(gust) * factor);
  }
  wind.speed_knots = RoundHalfAway(DigitsValue(speed) * factor);
  if (direction == "VRB") {
    wind.kind = WindGroup::Kind::kVariable;
  } else if (IsDigits(direction)) {
    wind.degrees = DigitsValue(direction);
    if (wind.degrees > 360) return std::nullopt;
    // Calm needs both direction and speed to be zero, as in 00000KT; 000 with a speed stays a
    // direction of 0 degrees.
    wind.kind = wind.degrees == 0 && wind.speed_knots == 0 ? WindGroup::Kind::kCalm : WindGroup::Kind::kDirection;
  } else {
    return std::nullopt;
  }
  return wind;
}

// "1/2" or "15/16" as miles; nothing for other texts.
std::optional<double> Fraction(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto top = text.substr(0, slash);
  const auto bottom = text.substr(slash + 1);
  // At most two digits on each side, which keeps the longer ddhh/ddhh times from being read as a
  // fraction.
  if (!IsDigits(top) || !IsDigits(bottom) || top.size() > 2 || bottom.size() > 2) return std::nullopt;
  const int denominator = DigitsValue(bottom);
  // Refused before the division below, which would otherwise give infinity or no number.
  if (denominator == 0) return std::nullopt;
  return static_cast<double>(DigitsValue(top)) / denominator;
}

// Statute miles: 10SM, 1/2SM, M1/4SM, P6SM, ////SM, and the whole number of
// 1 1/2SM, which takes the next word too.
std::optional<Group> ParseStatuteMiles(std::span<const std::string_view> words) {
  std::string_view word = words[0];
  // A slip that standard forms lack but reports hold: 1/4 SM.
  if (words.size() > 1 && words[1] == "SM" && !word.ends_with("SM")) {
    // The joined text is read again as a single word. The span then holds one word, so this branch
    // cannot be entered a second time, and the count returned is 2, for the number and the SM.
    const std::string joined = std::string(word) + "SM";
    const std::array one{std::string_view(joined)};
    if (auto miles = ParseStatuteMiles(one)) return Group{miles->value, 2};
  }
  // 1 1/2SM gives 1 + 0.5 = 1.5 miles and takes two words. If the second word is no fraction, the
  // first is tried alone below and fails for want of SM.
  if (word.size() == 1 && IsDigits(word) && words.size() > 1 && words[1].ends_with("SM")) {
    if (const auto part = Fraction(words[1].substr(0, words[1].size() - 2))) {
      VisibilityGroup visibility;
      visibility.missing = false;
      visibility.statute_miles = DigitsValue(word) + *part;
      return Group{visibility, 2};
    }
  }
  if (!word.ends_with("SM")) return std::nullopt;
  word.remove_suffix(2);
  VisibilityGroup visibility;
  // ////SM returns with missing left as it was set by default, so the word counts as a visibility
  // without a value.
  if (!word.empty() && word.find_first_not_of('/') == std::string_view::npos) {
    return Group{visibility, 1};  // not measured
  }
  visibility.missing = false;
  // M and P go before the number is read: M1/4SM is 0.25 with less_than, P6SM is 6 with more_than.
  if (word.starts_with('M')) {
    visibility.less_than = true;
    word.remove_prefix(1);
  } else if (word.starts_with('P')) {
    visibility.more_than = true;
    word.remove_prefix(1);
  }
  if (IsDigits(word) && word.size() <= 3) {
    visibility.statute_miles = DigitsValue(word);
  } else if (const auto part = Fraction(word)) {
    visibility.statute_miles = *part;
  } else {
    return std::nullopt;
  }
  return Group{visibility, 1};
}

// Metres: four digits, with NDV or the direction of the lowest value.
std::optional<VisibilityGroup> ParseMetres(std::string_view word) {
  // The word is four characters of value and a suffix that must match the list exactly, so 4000NE
  // is read and 4000X is not. The suffix is checked and then dropped.
  if (word.size() < 4) return std::nullopt;
  const auto metres = word.substr(0, 4);
  const auto suffix = word.substr(4);
  constexpr std::array<std::string_view, 10> kSuffixes{"", "NDV", "N", "S", "E", "W", "NE", "NW", "SE", "SW"};
  bool known = false;
  for (const auto s : kSuffixes) known = known || s == suffix;
  if (!known) return std::nullopt;
  VisibilityGroup visibility;
  if (metres == "////") return visibility;
  if (!IsDigits(metres)) return std::nullopt;
  visibility.missing = false;
  const int value = DigitsValue(metres);
  // 9999 stands for ten kilometres or more, so it is converted as 10000 m, about 6.21 miles, and
  // marked more_than; 4000 is about 2.49 miles.
  visibility.more_than = value == 9999;
  visibility.statute_miles = value == 9999 ? 10000 / kMetresPerStatuteMile : value / kMetresPerStatuteMile;
  return visibility;
}

// Entries must stay two letters long: ParseWeather removes exactly two characters after a match.
constexpr std::array<std::string_view, 8> kDescriptors{"MI", "PR", "BC", "DR", "BL", "SH", "TS", "FZ"};
constexpr std::array<std::string_view, 22> kPhenomena{"DZ", "RA", "SN", "SG", "IC", "PL", "GR", "GS", "UP", "BR", "FG",
                                                      "FU", "VA", "DU", "SA", "HZ", "PY", "PO", "SQ", "FC", "SS", "DS"};

// Reads an optional prefix, at most one descriptor, then phenomena until the word is used up.
// +TSRAGR gives intensity "+", descriptor TS and the phenomena RA and GR; a single unknown piece
// refuses the whole word.
std::optional<WeatherGroup> ParseWeather(std::string_view group) {
  WeatherGroup weather;
  if (group == "NSW") return std::nullopt;  // no significant weather: no group of weather
  // The prefixes exclude one another: after a sign, VC or RE is no longer looked for.
  if (group.starts_with('-') || group.starts_with('+')) {
    weather.intensity = std::string(group.substr(0, 1));
    group.remove_prefix(1);
  } else if (group.starts_with("VC")) {
    weather.vicinity = true;
    group.remove_prefix(2);
  } else if (group.starts_with("RE")) {
    weather.recent = true;
    group.remove_prefix(2);
  }
  for (const auto descriptor : kDescriptors) {
    if (group.starts_with(descriptor)) {
      weather.descriptor = std::string(descriptor);
      group.remove_prefix(2);
      break;
    }
  }
  // Each pass either removes a phenomenon or returns, so the loop ends. The phenomena keep the
  // order they have in the word.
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
    if (!found) return std::nullopt;
  }
  // A descriptor may stand alone only as TS (thunderstorm) or SH (VCSH).
  if (weather.phenomena.empty() && weather.descriptor != "TS" && weather.descriptor != "SH") {
    return std::nullopt;
  }
  return weather;
}

std::optional<SkyGroup> ParseSky(std::string_view group) {
  // The four words for a sky without layers to report all become the default SkyGroup.
  if (group == "SKC" || group == "CLR" || group == "NCD" || group == "NSC") return SkyGroup{};
  // VV002 gives a vertical visibility of 2 hundreds of feet; VV/// is accepted with no height.
  if (group.starts_with("VV") && group.size() == 5) {
    const auto height = group.substr(2);
    if (IsDigits(height)) return SkyGroup{SkyGroup::Kind::kVertical, "", DigitsValue(height)};
    if (height == "///") return SkyGroup{SkyGroup::Kind::kVertical, "", std::nullopt};
    return std::nullopt;
  }
  // Three characters of cover and three of height are the least a layer can have, so the substr
  // calls below stay within the word.
  if (group.size() < 6) return std::nullopt;
  const auto cover = group.substr(0, 3);
  if (cover != "FEW" && cover != "SCT" && cover != "BKN" && cover != "OVC" && cover != "///") {
    return std::nullopt;
  }
  const auto height = group.substr(3, 3);
  const auto type = group.substr(6);
  if (!type.empty() && type != "CB" && type != "TCU" && type != "///") return std::nullopt;
  // A cover of /// is stored as an empty text. BKN015CB gives cover BKN and 15 hundreds; the cloud
  // type is checked above but not stored.
  SkyGroup sky{SkyGroup::Kind::kLayer, cover == "///" ? "" : std::string(cover), std::nullopt};
  if (IsDigits(height)) {
    sky.hundreds = DigitsValue(height);
  } else if (height != "///") {
    return std::nullopt;
  }
  // Neither cover nor height: no layer at all.
  if (sky.cover.empty() && !sky.hundreds) return std::nullopt;
  return sky;
}

// M05 is -5; an empty part, // or XX is missing.
std::optional<int> WholeCelsius(std::string_view text, bool& readable) {
  // readable tells apart the two ways to return nothing: it stays true for a missing value and
  // turns false for a text that is no temperature.
  readable = true;
  if (text.empty() || text == "//" || text == "XX") return std::nullopt;
  bool negative = false;
  if (text.starts_with('M')) {
    negative = true;
    text.remove_prefix(1);
  }
  // Two digits always: a fraction such as 1/4 is no temperature.
  if (!IsDigits(text) || text.size() != 2) {
    readable = false;
    return std::nullopt;
  }
  return negative ? -DigitsValue(text) : DigitsValue(text);
}

// M05/M11 gives -5 and -11; 12/ gives 12 with no dew point. One unreadable side refuses the whole
// word, so that it can still be tried as another group.
std::optional<TemperatureGroup> ParseTemperatures(std::string_view word) {
  const auto slash = word.find('/');
  if (slash == std::string_view::npos || slash == 0) return std::nullopt;
  bool readable_temperature = false, readable_dew_point = false;
  TemperatureGroup group;
  group.temperature = WholeCelsius(word.substr(0, slash), readable_temperature);
  group.dew_point = WholeCelsius(word.substr(slash + 1), readable_dew_point);
  if (!readable_temperature || !readable_dew_point) return std::nullopt;
  // "//" before the slash is a missing temperature only in ///... forms.
  if (!group.temperature && word.substr(0, slash) != "//" && word.substr(0, slash) != "XX") {
    return std::nullopt;
  }
  return group;
}

// Gives the digits unscaled, with the unit beside them: A2992 is 2992 hundredths of an inch, Q1013
// is 1013 hectopascals.
std::optional<AltimeterGroup> ParseAltimeter(std::string_view word) {
  if (word.size() != 5 || (word[0] != 'A' && word[0] != 'Q') || !IsDigits(word.substr(1))) {
    return std::nullopt;
  }
  return AltimeterGroup{
      word[0] == 'A' ? AltimeterGroup::Unit::kHundredthsOfAnInch : AltimeterGroup::Unit::kHectopascals,
      DigitsValue(word.substr(1))};
}

// ddhh/ddhh, or hhhh in older forecasts: the start and end hours.
bool ReadChangeTimes(std::string_view word, ChangeGroup& change) {
  // Writes to change only when it accepts the word, so after false the group is untouched and the
  // caller leaves the word for the next call. 0518/0524 gives 18 and 24; the days are not kept.
  if (word.size() == 9 && word[4] == '/' && IsDigits(word.substr(0, 4)) && IsDigits(word.substr(5))) {
    change.start_hour = DigitsValue(word.substr(2, 2));
    change.end_hour = DigitsValue(word.substr(7, 2));
    return true;
  }
  if (word.size() == 4 && IsDigits(word)) {
    change.start_hour = DigitsValue(word.substr(0, 2));
    change.end_hour = DigitsValue(word.substr(2, 2));
    return true;
  }
  return false;
}

std::string Joined(std::span<const std::string_view> words) {
  std::string text;
  for (const auto word : words) text += (text.empty() ? "" : " ") + std::string(word);
  return text;
}

// taken counts the words used, starting with the change word itself: PROB30 TEMPO 0518/0522 takes
// three, TEMPO without times takes one.
std::optional<Group> ParseChange(std::span<const std::string_view> words) {
  const auto word = words[0];
  ChangeGroup change;
  std::size_t taken = 1;
  // FMddhhmm, or FMhhmm in older forecasts.
  if (word.starts_with("FM") && (word.size() == 8 || word.size() == 6) && IsDigits(word.substr(2))) {
    change.kind = ChangeGroup::Kind::kFrom;
    // Counted from the end, the hour and minute stand in the same place in both forms: FM051830
    // and FM1830 each give 18 and 30.
    change.start_hour = DigitsValue(word.substr(word.size() - 4, 2));
    change.start_minute = DigitsValue(word.substr(word.size() - 2));
  } else if (word == "BECMG" || word == "TEMPO" || word == "PROB30" || word == "PROB40") {
    change.kind = word == "BECMG"   ? ChangeGroup::Kind::kBecoming
                  : word == "TEMPO" ? ChangeGroup::Kind::kTemporary
                                    : ChangeGroup::Kind::kProbability;
    // The size is tested before words[taken] is read, since the change word may be the last of the
    // report.
    if (change.kind == ChangeGroup::Kind::kProbability && words.size() > taken && words[taken] == "TEMPO") {
      ++taken;  // PROB30 TEMPO
    }
    if (words.size() > taken && ReadChangeTimes(words[taken], change)) ++taken;
  } else if (word == "NOSIG") {
    change.kind = ChangeGroup::Kind::kNoSignificantChange;
  } else {
    return std::nullopt;
  }
  change.text = Joined(words.subspan(0, taken));
  return Group{change, taken};
}

Group ParseHeadingGroup(std::string_view word) {
  // The fixed words come before the station test below, which would take them too: METAR, TAF or
  // NIL are also three to five capitals.
  if (word == "METAR") return {KindWord{KindWord::Kind::kMetar}};
  if (word == "SPECI") return {KindWord{KindWord::Kind::kSpeci}};
  if (word == "TAF") return {KindWord{KindWord::Kind::kTaf}};
  if (word == "AMD") return {ReportModifier{ReportModifier::Kind::kAmended}};
  if (word == "COR") return {ReportModifier{ReportModifier::Kind::kCorrected}};
  if (word == "NIL") return {ReportModifier{ReportModifier::Kind::kNil}};
  if (const auto time = ParseTime(word)) return {*time};
  if (const auto period = ParseValidPeriod(word)) return {*period};
  // The change groups of a forecast continue it: no station.
  if (word == "TEMPO" || word == "BECMG" || word == "INTER") return {OtherGroup{word}};
  // Words of three to five characters are accepted as stations; the second value marks those with
  // exactly four.
  if (IsStationWord(word, 3, 5)) return {StationGroup{word, word.size() == 4}};
  return {OtherGroup{word}};
}

Group ParseRemarkGroup(std::string_view word) {
  // SLP132 gives 132, the digits as sent. SLPNO has no digits and becomes an OtherGroup.
  if (word.size() == 6 && word.starts_with("SLP") && IsDigits(word.substr(3))) {
    return {SeaLevelPressureRemark{DigitsValue(word.substr(3))}};
  }
  return {OtherGroup{word}};
}

// The first parser to accept the word decides. Change groups and statute miles are given all the
// words because they may use more than the first; the others see one word.
Group ParseBodyGroup(std::span<const std::string_view> words) {
  const auto word = words[0];
  if (word == "RMK") return {RemarksStart{}};
  if (word == "AUTO") return {ReportModifier{ReportModifier::Kind::kAutomatic}};
  if (word == "COR") return {ReportModifier{ReportModifier::Kind::kCorrected}};
  if (word == "AMD") return {ReportModifier{ReportModifier::Kind::kAmended}};
  if (word == "NIL") return {ReportModifier{ReportModifier::Kind::kNil}};
  if (word == "CNL") return {ReportModifier{ReportModifier::Kind::kCancelled}};
  if (word == "CAVOK") return {Cavok{}};
  if (const auto change = ParseChange(words)) return *change;
  if (const auto wind = ParseWind(word)) return {*wind};
  if (const auto miles = ParseStatuteMiles(words)) return *miles;
  if (const auto metres = ParseMetres(word)) return {*metres};
  if (const auto sky = ParseSky(word)) return {*sky};
  if (const auto weather = ParseWeather(word)) return {*weather};
  if (const auto temperatures = ParseTemperatures(word)) return {*temperatures};
  if (const auto altimeter = ParseAltimeter(word)) return {*altimeter};
  return {OtherGroup{word}};
}

}  // namespace

bool WeatherGroup::Has(std::string_view phenomenon) const {
  for (const auto& own : phenomena) {
    if (own == phenomenon) return true;
  }
  return false;
}

// words must hold at least one word, since words[0] is read without a test. It should run on past
// the group in the body, or 1 1/2SM and BECMG with its times cannot be read whole.
Group ParseGroup(std::span<const std::string_view> words, ReportPart part) {
  switch (part) {
    case ReportPart::kHeading: return ParseHeadingGroup(words[0]);
    case ReportPart::kRemarks: return ParseRemarkGroup(words[0]);
    case ReportPart::kBody: break;
  }
  return ParseBodyGroup(words);
}

// Returns views into text, which must outlive them. Runs of blanks or tabs give no empty words; a
// line end is not a separator and would stay inside a word.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

bool IsDigits(std::string_view text) {
  // An empty text is not a number, which spares the parsers a separate test after they cut a word
  // into parts.
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Expects digits only, so callers test with IsDigits first; an empty text gives 0.
int DigitsValue(std::string_view digits) {
  constexpr int kLargest = 99'999'999;  // more digits than any group holds: no overflow
  int value = 0;
  // The cap is applied at each step, so the largest value before it is 99,999,999 x 10 + 9 =
  // 999,999,999, which fits a 32-bit int.
  for (const char c : digits) value = std::min(kLargest, value * 10 + (c - '0'));
  return value;
}

}  // namespace xav::import
