#include "importer/old_lines.h"

#include "importer/translation.h"
#include "oldform/report_types.h"
#include "oldform/sky_words.h"

namespace xav::import {
namespace {

// The observation decoder reads at most twenty head tokens: the
// identifier, type and time, the layers two words each, and the weather.
constexpr std::size_t kMostObservationLayers = 8;
constexpr int kMostKnots = 99;

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const auto& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

bool StrongWind(const std::optional<WindGroup>& wind) {
  return wind && (wind->speed_knots > kMostKnots || wind->gust_knots.value_or(0) > kMostKnots);
}

}  // namespace

OldLine ObservationLine(const Observation& observation, std::string_view old_id) {
  OldLine result;
  const auto limit = [&](Cause cause) { result.limits.push_back(cause); };
  const Conditions& conditions = observation.conditions;
  std::vector<std::string> words{
      std::string(old_id),
      std::string(observation.special ? oldform::kSpecialObservationType : oldform::kObservationType),
      TwoDigits(observation.time.hour) + TwoDigits(observation.time.minute)};

  auto sky = SkyWords(conditions.sky, 'M');
  if (sky.size() > 2 * kMostObservationLayers) sky.resize(2 * kMostObservationLayers);
  words.insert(words.end(), sky.begin(), sky.end());

  // The one letter the decoder shows follows the visibility; the old form's
  // full weather may stand before it as a word of its own, which the
  // decoder passes over (unless it would read as sky).
  const char letter = WeatherLetter(conditions.weather);
  const std::string all_weather = OldWeatherLetters(conditions.weather);
  if (!all_weather.empty() && all_weather != std::string(1, letter) && !oldform::ReadsAsSky(all_weather)) {
    words.push_back(all_weather);
  }
  words.push_back(VisibilityWord(conditions.visibility, letter));
  if (!conditions.visibility || conditions.visibility->missing) limit(Cause::kMissingVisibility);
  if (letter != '\0' && conditions.visibility && !conditions.visibility->missing &&
      (conditions.visibility->more_than || conditions.visibility->statute_miles >= 10)) {
    limit(Cause::kTenMilesWithWeather);
  }
  if (HasFreezingWeather(conditions.weather)) limit(Cause::kFreezing);

  // The pressure field carries the altimeter setting, in the digits that the
  // decoder reads back as it; without an altimeter the sea-level pressure.
  std::string pressure = "M";
  std::string altimeter = "MMM";
  if (observation.altimeter) {
    const int hundredths = AltimeterHundredths(*observation.altimeter);
    auto code = PressureCodeOfAltimeter(hundredths);
    if (!code) {
      limit(Cause::kAltimeterOutOfRange);
      code = hundredths < 3000 ? 551 : 550;  // 955.1 and 1055.0 millibars
    }
    pressure = TwoDigits(*code / 10) + std::to_string(*code % 10);
    altimeter = std::to_string(hundredths % 1000);
    while (altimeter.size() < 3) altimeter.insert(0, "0");
  } else if (observation.sea_level_code) {
    limit(Cause::kAltimeterFromSeaLevelPressure);
    pressure = TwoDigits(*observation.sea_level_code / 10) + std::to_string(*observation.sea_level_code % 10);
  } else {
    limit(Cause::kNoPressure);
  }

  const auto temperatures = observation.temperatures.value_or(TemperatureGroup{});
  if (!temperatures.temperature || !temperatures.dew_point) limit(Cause::kMissingTemperature);
  if (!conditions.wind || conditions.wind->kind == WindGroup::Kind::kMissing) limit(Cause::kMissingWind);
  if (StrongWind(conditions.wind)) limit(Cause::kStrongWind);

  // The decoding: heading and identifier; with a pressure group the
  // visibility, the time, a line for each sky word, two of pressure and
  // three of temperatures and wind.
  int sky_lines = 0;
  for (std::size_t k = 3; k < words.size(); ++k) sky_lines += oldform::ReadsAsSky(words[k]) ? 1 : 0;
  result.decoded_lines = pressure == "M" ? 2 : 2 + 2 + sky_lines + 5;
  words.push_back(pressure + "/" + TemperatureField(temperatures.temperature) + "/" +
                  TemperatureField(temperatures.dew_point) + "/" + WindField(conditions.wind) + "/" + altimeter);
  result.text = Joined(words);
  return result;
}

OldLine ForecastLine(const Forecast& forecast, std::string_view old_id) {
  OldLine result;
  std::vector<std::string> words{
      std::string(old_id), std::string(oldform::kForecastType),
      TwoDigits(forecast.valid.day) + TwoDigits(forecast.valid.start_hour) + TwoDigits(forecast.valid.end_hour)};
  const auto fits = [&](std::size_t more) { return words.size() + more <= kForecastWordsRead; };

  const ForecastPeriod& first = forecast.periods.front();
  auto first_sky = SkyWords(first.conditions.sky, 'C');
  while (!fits(first_sky.size())) first_sky.resize(first_sky.size() - 2);  // whole layers
  words.insert(words.end(), first_sky.begin(), first_sky.end());
  // The old forecast gave no visibility above six miles; weather glued to it.
  const auto& visibility = first.conditions.visibility;
  const bool visibility_shown =
      visibility && !visibility->missing && !visibility->more_than && visibility->statute_miles <= 6;
  std::string weather = OldWeatherLetters(first.conditions.weather);
  if (oldform::ReadsAsSky(weather)) weather.clear();
  const std::string visibility_word = (visibility_shown ? VisibilityWord(visibility, '\0') : std::string()) + weather;
  if (!visibility_word.empty() && fits(1)) words.push_back(visibility_word);
  const auto& wind = first.conditions.wind;
  if (wind && wind->kind != WindGroup::Kind::kMissing && fits(1)) words.push_back(WindField(wind));
  if (StrongWind(wind)) result.limits.push_back(Cause::kStrongWind);

  for (std::size_t k = 1; k < forecast.periods.size(); ++k) {
    const ForecastPeriod& period = forecast.periods[k];
    const auto sky = SkyWords(period.conditions.sky, 'C');
    const auto change = period.change ? ChangeWord(*period.change) : std::nullopt;
    if (sky.empty() || !change) continue;
    if (!fits(1 + sky.size())) break;
    words.push_back(*change);
    words.insert(words.end(), sky.begin(), sky.end());
  }

  // The text after the last space is never read: a "." glued to the last
  // word makes it that text, so the last word must not be sky.
  result.text = Joined(words);
  const bool own_piece = oldform::ReadsAsSky(words.back()) || words.size() <= 3;
  result.text += own_piece ? " ." : ".";
  // The decoding: heading and identifier, and a line for each sky word it reads.
  result.decoded_lines = 2;
  for (std::size_t k = 0; k < words.size() - (own_piece ? 0 : 1); ++k) {
    result.decoded_lines += oldform::ReadsAsSky(words[k]) ? 1 : 0;
  }
  return result;
}

}  // namespace xav::import
