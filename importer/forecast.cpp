/*
 * Reads one TAF into a Forecast, and writes a Forecast as one line of the old form. ReadForecast
 * walks the words with a single index through station, issue time and valid period, then through
 * the groups; a heading it cannot use ends the reading with why set and forecast empty. A change
 * group opens a new period, and ReadGroup puts the other groups into the latest one.
 * WriteForecastLine then prints the periods in the order they were read.
 */
#include "importer/forecast.h"

#include "importer/tokens.h"

namespace xav::import {
namespace {

bool IsStation(std::string_view token) {
  if (token.size() != 4 || token[0] < 'A' || token[0] > 'Z') return false;
  for (const char c : token) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// ddhh/ddhh, or hhhh in older forecasts.
bool IsPeriodTimes(std::string_view token) {
  return (token.size() == 9 && token[4] == '/' && IsDigits(token.substr(0, 4)) &&
          IsDigits(token.substr(5))) ||
         (token.size() == 4 && IsDigits(token));
}

// The start hour of ddhh/ddhh or hhhh.
int StartHour(std::string_view times) {
  // The word must have passed IsPeriodTimes, since the length alone picks the form: "0518/0524"
  // and "1824" both give 18.
  return DigitsValue(times.size() == 9 ? times.substr(2, 2) : times.substr(0, 2));
}

// Both hours of ddhh/ddhh or hhhh are 24 at most.
bool HasPossibleHours(std::string_view times) {
  // 24 is let through because it can name the end of a day; the end hour of "0518/0524" is read
  // from position 7, that of "1824" from position 2.
  const int end_hour = DigitsValue(times.size() == 9 ? times.substr(7, 2) : times.substr(2, 2));
  return StartHour(times) <= 24 && end_hour <= 24;
}

std::string TwoDigits(int value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// FMddhhmm, or FMhhmm in older forecasts.
bool IsFrom(std::string_view token) {
  return token.starts_with("FM") && (token.size() == 8 || token.size() == 6) &&
         IsDigits(token.substr(2));
}

bool IsProbability(std::string_view token) { return token == "PROB30" || token == "PROB40"; }

bool EndsWithCover(const std::string& word) {
  return word == "SCT" || word == "BKN" || word == "OVC" || word == "CLR";
}

// Tries wind, visibility, sky and weather in turn, and the first reader to accept the word ends
// the search. Wind and visibility are tried only while the period lacks them, while sky and
// weather groups add up. A word that nothing accepts leaves the period as it was.
void ReadGroup(std::string_view token, const std::vector<std::string_view>& tokens,
               std::size_t& i, ForecastPeriod& period) {
  if (!period.wind) {
    if (auto wind = ParseWind(token)) {
      period.wind = wind;
      return;
    }
  }
  if (period.visibility.missing) {
    std::size_t j = i;
    if (TakeVisibility(tokens, j, period.visibility)) {
      if (token == "CAVOK") period.sky.push_back(SkyGroup{SkyGroup::Kind::kClear, "", std::nullopt});
      // The caller's loop adds one, so i must stop on the last word used: a visibility of two
      // words at 7 and 8 moves j to 9 and i to 8.
      i = j - 1;
      return;
    }
  }
  if (auto sky = ParseSky(token)) {
    period.sky.push_back(*sky);
    return;
  }
  if (auto weather = ParseWeather(token)) {
    // NSW (no significant weather) has no old form.
    if (weather->phenomena.size() != 1 || weather->phenomena[0] != "NSW") {
      period.weather.push_back(*weather);
    }
    return;
  }
  // Wind shear, QNH, temperature and icing groups have no old form.
}

}  // namespace

ForecastReading ReadForecast(std::string_view text) {
  ForecastReading reading;
  const auto tokens = SplitWords(text);
  std::size_t i = 0;
  while (i < tokens.size() && (tokens[i] == "TAF" || tokens[i] == "AMD" || tokens[i] == "COR")) ++i;
  if (i >= tokens.size()) {
    reading.why = "no station identifier";
    return reading;
  }
  if (!IsStation(tokens[i])) {
    reading.station = std::string(tokens[i]);
    reading.why = "\"" + reading.station + "\" is no four-letter station identifier";
    return reading;
  }
  Forecast forecast;
  forecast.station = std::string(tokens[i++]);
  reading.station = forecast.station;
  while (i < tokens.size() && (tokens[i] == "AMD" || tokens[i] == "COR")) ++i;
  // The issue time may be absent. A word of another form is not stepped over, and is tried next as
  // the valid period.
  if (i < tokens.size() && tokens[i].size() == 7 && tokens[i].back() == 'Z' &&
      IsDigits(tokens[i].substr(0, 6))) {
    const auto time = tokens[i++];
    forecast.issue_day = DigitsValue(time.substr(0, 2));
    forecast.issue_hour = DigitsValue(time.substr(2, 2));
    forecast.issue_minute = DigitsValue(time.substr(4, 2));
  }
  // NIL stands where the valid period would, so it is tested first; otherwise the reason given
  // would be a bad valid period.
  if (i < tokens.size() && tokens[i] == "NIL") {
    reading.why = "NIL forecast (no forecast)";
    return reading;
  }
  if (i >= tokens.size()) {
    reading.why = "no valid period";
    return reading;
  }
  const auto valid = tokens[i];
  // "0512/0618" gives day 5 and hours 12 and 18; the day of the end is not kept. The older form
  // "051218" gives the same values.
  if (valid.size() == 9 && valid[4] == '/' && IsDigits(valid.substr(0, 4)) &&
      IsDigits(valid.substr(5))) {
    forecast.valid_day = DigitsValue(valid.substr(0, 2));
    forecast.valid_start_hour = DigitsValue(valid.substr(2, 2));
    forecast.valid_end_hour = DigitsValue(valid.substr(7, 2));
  } else if (valid.size() == 6 && IsDigits(valid)) {
    forecast.valid_day = DigitsValue(valid.substr(0, 2));
    forecast.valid_start_hour = DigitsValue(valid.substr(2, 2));
    forecast.valid_end_hour = DigitsValue(valid.substr(4, 2));
  } else {
    reading.why = "no valid period (ddhh/ddhh)";
    return reading;
  }
  if (forecast.valid_day < 1 || forecast.valid_day > 31 || forecast.valid_start_hour > 24 ||
      forecast.valid_end_hour > 24) {
    reading.why = "impossible valid period " + std::string(valid);
    return reading;
  }
  ++i;
  if (i < tokens.size() && tokens[i] == "CNL") {
    reading.why = "cancelled forecast (CNL)";
    return reading;
  }

  // The base period must exist before the loop, because ReadGroup is given periods.back() for
  // groups that come ahead of any change group.
  forecast.periods.emplace_back();
  for (; i < tokens.size(); ++i) {
    const auto token = tokens[i];
    // Remarks and the closing notes of a forecast are not periods.
    if (token == "RMK" || token == "AMD" || token == "LAST" || token == "NXT" || token == "COR") {
      break;
    }
    ForecastPeriod period;
    if (IsFrom(token)) {
      period.change = ForecastPeriod::Change::kFrom;
      // The hour stands after the day in FMddhhmm and right after FM in FMhhmm: "FM051830" and
      // "FM1830" both give 18. The minutes are checked against 59 but not kept.
      period.start_hour = DigitsValue(token.substr(token.size() == 8 ? 4 : 2, 2));
      if (period.start_hour > 24 || DigitsValue(token.substr(token.size() - 2)) > 59) {
        reading.why = "impossible change time " + std::string(token);
        return reading;
      }
    } else if (token == "BECMG" || token == "TEMPO" || IsProbability(token)) {
      period.change = token == "BECMG"   ? ForecastPeriod::Change::kBecoming
                      : token == "TEMPO" ? ForecastPeriod::Change::kTemporary
                                         : ForecastPeriod::Change::kProbability;
      const bool becoming = period.change == ForecastPeriod::Change::kBecoming;
      // The pair becomes one period of kind kProbability; without this step TEMPO would open a
      // second, and the times would go to that one.
      if (!becoming && i + 1 < tokens.size() && tokens[i + 1] == "TEMPO") ++i;  // PROB30 TEMPO
      // The times are optional. A word of another form stays where it is, and the loop reads it
      // next as a group of the new period.
      if (i + 1 < tokens.size() && IsPeriodTimes(tokens[i + 1])) {
        // An hour above 24 is a corrupt group, as in FM: BECMG 3840 is no 38Z.
        if (!HasPossibleHours(tokens[i + 1])) {
          reading.why = "impossible change time " + std::string(tokens[i]) + " " + std::string(tokens[i + 1]);
          return reading;
        }
        ++i;
        // The start hour is kept for BECMG alone, as the written line shows no hour for TEMPO or
        // PROB periods.
        if (becoming) period.start_hour = StartHour(tokens[i]);
      }
    } else {
      std::size_t at = i;
      ReadGroup(token, tokens, at, forecast.periods.back());
      i = at;
      // Skips the push below: a plain group belongs to the period already open and must not add an
      // empty one.
      continue;
    }
    forecast.periods.push_back(period);
  }
  reading.forecast = std::move(forecast);
  return reading;
}

std::string WriteForecastLine(const Forecast& forecast, std::string_view old_id) {
  std::string line(old_id);
  // Day 5 from 12 to 18 for the identifier DSM starts the line as "DSM FT 051218".
  line += " FT " + TwoDigits(forecast.valid_day) + TwoDigits(forecast.valid_start_hour) +
          TwoDigits(forecast.valid_end_hour);
  for (const auto& period : forecast.periods) {
    std::vector<std::string> words;
    switch (period.change) {
      case ForecastPeriod::Change::kBase:
        break;
      case ForecastPeriod::Change::kFrom:
      case ForecastPeriod::Change::kBecoming:
        // BECMG is written just as FM is, by its start hour: BECMG 0518/0520 becomes "18Z".
        words.push_back(TwoDigits(period.start_hour) + "Z");
        break;
      case ForecastPeriod::Change::kTemporary:
        words.emplace_back("OCNL");
        break;
      case ForecastPeriod::Change::kProbability:
        words.emplace_back("CHC");
        break;
    }
    for (auto& word : OldSky(period.sky, "C")) words.push_back(std::move(word));
    std::string weather;
    for (const auto& group : period.weather) weather += OldWeather(group);
    // The old forecast gave no visibility above six miles.
    const bool visibility_shown = !period.visibility.missing && !period.visibility.more_than &&
                                  period.visibility.sixteenths <= 96;
    // 96 sixteenths are six miles, so 6 miles is shown and 7 miles (112) is not.
    const std::string visibility = visibility_shown ? OldVisibility(period.visibility) : "";
    // Visibility and weather form one word with no blank between them; either may be empty, but
    // not both.
    if (!visibility.empty() || !weather.empty()) words.push_back(visibility + weather);
    if (period.wind && period.wind->kind != Wind::Kind::kMissing) {
      words.push_back(OldWind(*period.wind));
    }
    // A "." glued to a sky word would hide it from the decoder.
    if (words.empty() || EndsWithCover(words.back())) {
      // A period with nothing to show still gets its own ".", so each period in the line is
      // closed. After "BKN" the line goes on " .", while "18Z" becomes "18Z.".
      words.emplace_back(".");
    } else {
      words.back() += ".";
    }
    for (const auto& word : words) line += " " + word;
  }
  return line;
}

}  // namespace xav::import
