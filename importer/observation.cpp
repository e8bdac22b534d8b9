/*
 * Reads a METAR or SPECI into an Observation and writes that as one line of the old form.
 * ReadObservation checks the head word by word and gives up with a reason at the first fault; then
 * it offers each word of the body to the group parsers in turn and passes over what none of them
 * takes. WriteObservationLine converts the units and puts M where an element is missing, so that
 * the fields keep their places. Missing values stay empty optionals between the two steps.
 */
#include "importer/observation.h"

#include <algorithm>
#include <cstdlib>

#include "importer/tokens.h"

namespace xav::import {
namespace {

constexpr double kHectopascalsPerInch = 33.8639;

// Highest and lowest sea-level pressure (tenths) that the decoder's three
// digits can hold: 550 reads as 1055.0, 551 as 955.1.
constexpr int kHighestTenths = 10550;
// From here to kHighestTenths are exactly 1000 values, so no two of them share their last three
// digits.
constexpr int kLowestTenths = 9551;

// Tests the form alone: 996199Z passes here and is refused by the ranges in ReadObservation, which
// gives it a reason of its own.
bool IsTime(std::string_view token) {
  return token.size() == 7 && token.back() == 'Z' && IsDigits(token.substr(0, 6));
}

// Digits may stand after the first letter, so K1V4 is taken; small letters are not.
bool IsStation(std::string_view token) {
  if (token.size() != 4 || token[0] < 'A' || token[0] > 'Z') return false;
  for (const char c : token) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// M05 is -5; // is missing.
std::optional<int> WholeCelsiusTenths(std::string_view text) {
  bool negative = false;
  if (text.starts_with('M')) {
    negative = true;
    text.remove_prefix(1);
  }
  if (!IsDigits(text) || text.size() > 2) return std::nullopt;
  const int tenths = DigitsValue(text) * 10;
  return negative ? -tenths : tenths;
}

// The token must have passed IsTemperatureGroup: the slash is taken for granted here. A dew point
// that is empty or // becomes an empty optional.
void ReadTemperatures(std::string_view token, Observation& observation) {
  const auto slash = token.find('/');
  observation.temperature_tenths = WholeCelsiusTenths(token.substr(0, slash));
  observation.dew_point_tenths = WholeCelsiusTenths(token.substr(slash + 1));
}

// TT/DD with M for below zero (M04/M07); the dew point may be missing
// (05/, 05///).
bool IsTemperatureGroup(std::string_view token) {
  const auto slash = token.find('/');
  if (slash == std::string_view::npos) return false;
  const auto after = token.substr(slash + 1);
  return WholeCelsiusTenths(token.substr(0, slash)).has_value() &&
         (after.empty() || after == "//" || WholeCelsiusTenths(after).has_value());
}

// T01720133: the sign digit (1 for below zero) and three digits of tenths.
void ReadPreciseTemperatures(std::string_view token, Observation& observation) {
  // Of T01720133, 0172 gives 172 and 0133 gives 133; a part 1017 gives -17.
  const auto tenths = [](std::string_view part) {
    const int value = DigitsValue(part.substr(1));
    return part[0] == '1' ? -value : value;
  };
  observation.temperature_tenths = tenths(token.substr(1, 4));
  if (token.size() == 9) observation.dew_point_tenths = tenths(token.substr(5, 4));
}

bool IsPreciseTemperatures(std::string_view token) {
  if (token.size() != 5 && token.size() != 9) return false;
  if (token[0] != 'T' || !IsDigits(token.substr(1))) return false;
  if (token[1] != '0' && token[1] != '1') return false;
  return token.size() == 5 || token[5] == '0' || token[5] == '1';
}

// The remarks are read after the body, so the tenths of a T group replace the whole degrees found
// there. A T group of five characters has no dew point and leaves the body's standing. If a group
// comes twice, the later one counts.
void ReadRemarks(const std::vector<std::string_view>& tokens, std::size_t i,
                 Observation& observation) {
  for (; i < tokens.size(); ++i) {
    const auto token = tokens[i];
    if (token.size() == 6 && token.starts_with("SLP") && IsDigits(token.substr(3))) {
      observation.sea_level_code = DigitsValue(token.substr(3));
    } else if (IsPreciseTemperatures(token)) {
      ReadPreciseTemperatures(token, observation);
    }
  }
}

// Fills up but does not shorten, so callers first cut the value with % 1000. A minus would count
// as a digit; OldTemperature therefore handles values below zero itself.
std::string Padded(int value, std::size_t digits) {
  std::string text = std::to_string(value);
  while (text.size() < digits) text.insert(0, "0");
  return text;
}

// Whole degrees Fahrenheit: at least two digits (05), a minus before a
// value below zero (-5); M when the report has none.
std::string OldTemperature(const std::optional<int>& tenths) {
  if (!tenths) return "M";
  const int fahrenheit = FahrenheitOfTenths(*tenths);
  return fahrenheit < 0 ? "-" + std::to_string(-fahrenheit) : Padded(fahrenheit, 2);
}

// Prefers the QNH, which needs no conversion factor, while OldAltimeter prefers the inches for the
// same reason. A2992 gives 10132, that is 1013.2 hPa.
std::optional<int> QnhTenths(const Observation& observation) {
  if (observation.qnh_hectopascals) return *observation.qnh_hectopascals * 10;
  if (observation.altimeter_hundredths) {
    return RoundHalfAway(*observation.altimeter_hundredths / 100.0 * kHectopascalsPerInch * 10);
  }
  return std::nullopt;
}

// Keeps the last three digits: 2992 becomes 992 and 3005 becomes 005. Q1013 is converted to 2991
// first and gives 991.
std::string OldAltimeter(const Observation& observation) {
  int hundredths = 0;
  if (observation.altimeter_hundredths) {
    hundredths = *observation.altimeter_hundredths;
  } else if (observation.qnh_hectopascals) {
    hundredths = RoundHalfAway(*observation.qnh_hectopascals / kHectopascalsPerInch * 100);
  } else {
    return "MMM";  // three characters keep the tail in its place
  }
  return Padded(hundredths % 1000, 3);
}

}  // namespace

int FahrenheitOfTenths(int celsius_tenths) {
  // F = 32 + 9 C / 5 = (1600 + 9 C10) / 50, rounded half away from zero.
  const int numerator = 1600 + 9 * celsius_tenths;
  // Integer division cuts toward zero, so the rounding is done on the magnitude and the sign put
  // back after. 2.5 C has the numerator 1825, or 36.5 F, and gives 37; -22.5 C has -425, or -8.5
  // F, and gives -9.
  const int magnitude = (std::abs(numerator) * 2 + 50) / 100;
  return numerator < 0 ? -magnitude : magnitude;
}

std::optional<int> SeaLevelPressureTenths(const Observation& observation) {
  const auto qnh = QnhTenths(observation);
  if (observation.sea_level_code) {
    const int code = *observation.sea_level_code;
    const int high = 10000 + code;  // 10ppp
    const int low = 9000 + code;    // 9ppp
    // The nearer candidate wins: code 982 with Q1013 lies 852 from 10982 but 148 from 9982, so it
    // means 998.2.
    if (qnh) return std::abs(high - *qnh) <= std::abs(low - *qnh) ? high : low;
    // With nothing to compare, the code is taken for the pressure between 950.0 and 1049.9.
    return code < 500 ? high : low;
  }
  return qnh;
}

// Either observation or why is set in the result, not both. The station is filled in as soon as it
// is read, so that a later refusal can still name it.
ObservationReading ReadObservation(std::string_view text, bool special) {
  ObservationReading reading;
  auto tokens = SplitWords(text);
  std::size_t i = 0;
  if (i < tokens.size() && (tokens[i] == "METAR" || tokens[i] == "SPECI")) {
    // The report's own word overrides the caller's flag.
    special = tokens[i] == "SPECI";
    ++i;
  }
  while (i < tokens.size() && (tokens[i] == "COR" || tokens[i] == "AMD")) ++i;
  if (i >= tokens.size()) {
    reading.why = "no station identifier";
    return reading;
  }
  if (!IsStation(tokens[i])) {
    reading.station = std::string(tokens[i]);
    reading.why = "\"" + reading.station + "\" is no four-letter station identifier";
    return reading;
  }
  Observation observation;
  observation.station = std::string(tokens[i++]);
  observation.special = special;
  reading.station = observation.station;
  if (i < tokens.size() && tokens[i] == "NIL") {
    reading.why = "NIL report (no observation)";
    return reading;
  }
  if (i >= tokens.size() || !IsTime(tokens[i])) {
    reading.why = "no observation time (ddhhmmZ)";
    return reading;
  }
  const auto time = tokens[i++];
  observation.day = DigitsValue(time.substr(0, 2));
  observation.hour = DigitsValue(time.substr(2, 2));
  observation.minute = DigitsValue(time.substr(4, 2));
  // The day is held to 31 whatever the month, since the group does not name one.
  if (observation.day < 1 || observation.day > 31 || observation.hour > 23 ||
      observation.minute > 59) {
    reading.why = "impossible observation time " + std::string(time);
    return reading;
  }
  if (i < tokens.size() && tokens[i] == "NIL") {
    reading.why = "NIL report (no observation)";
    return reading;
  }

  for (; i < tokens.size(); ++i) {
    const auto token = tokens[i];
    // Remarks and trend forecasts end the body.
    if (token == "RMK") {
      ReadRemarks(tokens, i + 1, observation);
      break;
    }
    if (token == "NOSIG" || token == "BECMG" || token == "TEMPO") {
      // The trend's groups are forecasts and must not be taken for observed ones, but remarks
      // after it still belong to the observation.
      const auto remarks = std::find(tokens.begin() + static_cast<long>(i), tokens.end(), "RMK");
      if (remarks != tokens.end()) {
        ReadRemarks(tokens, static_cast<std::size_t>(remarks - tokens.begin()) + 1, observation);
      }
      break;
    }
    if (!observation.wind) {
      if (auto wind = ParseWind(token)) {
        observation.wind = wind;
        continue;
      }
    }
    // A visibility can span several words, so j moves ahead on its own. Setting i to j - 1 lets
    // the loop's step land on the first unused word.
    if (observation.visibility.missing) {
      std::size_t j = i;
      if (TakeVisibility(tokens, j, observation.visibility)) {
        // CAVOK speaks of the sky as well as of the visibility, so it adds a clear sky too.
        if (token == "CAVOK") observation.sky.push_back(SkyGroup{SkyGroup::Kind::kClear, "", std::nullopt});
        i = j - 1;
        continue;
      }
    }
    if (auto sky = ParseSky(token)) {
      observation.sky.push_back(*sky);
      continue;
    }
    if (auto weather = ParseWeather(token)) {
      observation.weather.push_back(*weather);
      continue;
    }
    if (IsTemperatureGroup(token)) {
      ReadTemperatures(token, observation);
      continue;
    }
    if (token.size() == 5 && (token[0] == 'A' || token[0] == 'Q') && IsDigits(token.substr(1))) {
      const int value = DigitsValue(token.substr(1));
      if (token[0] == 'A') {
        observation.altimeter_hundredths = value;
      } else {
        observation.qnh_hectopascals = value;
      }
      continue;
    }
    // Everything else (AUTO, RVR, variable directions, recent weather,
    // wind shear, missing groups) has no place in the old line.
  }
  reading.observation = std::move(observation);
  return reading;
}

ObservationLine WriteObservationLine(const Observation& observation, std::string_view old_id) {
  ObservationLine result;
  std::string line(old_id);
  line += observation.special ? " RS " : " SA ";
  line += Padded(observation.hour, 2) + Padded(observation.minute, 2);

  const auto sky = OldSky(observation.sky, "M");
  // A report without a sky the old form can show keeps the sky's place with
  // M, as the old form wrote a missing element.
  if (sky.empty()) {
    line += " M";
  } else {
    for (const auto& word : sky) line += " " + word;
  }

  // The weather letters of all groups are joined without spaces and follow the visibility
  // directly, as one word.
  std::string weather;
  for (const auto& group : observation.weather) weather += OldWeather(group);
  // The visibility always ends the head, so that the decoder's last two
  // characters are visibility and weather, never sky or time.
  line += " " + OldVisibility(observation.visibility) + weather;

  const auto pressure = SeaLevelPressureTenths(observation);
  // The pressure is missing when SLP, altimeter and QNH all are, so M here goes together with MMM
  // at the end of the line.
  if (pressure) {
    int tenths = *pressure;
    // 1056.2 hPa is held to 10550 and written as 550; its own digits, 562, would be read as 956.2.
    if (tenths > kHighestTenths) tenths = kHighestTenths;
    if (tenths < kLowestTenths) tenths = kLowestTenths;
    line += " " + Padded(tenths % 1000, 3) + "/";
  } else {
    line += " M/";
    result.has_pressure = false;
  }
  line += OldTemperature(observation.temperature_tenths) + "/";
  line += OldTemperature(observation.dew_point_tenths) + "/";
  line += (observation.wind ? OldWind(*observation.wind) : "M") + "/";
  line += OldAltimeter(observation);
  result.line = std::move(line);
  return result;
}

}  // namespace xav::import
