#pragma once
// A TAF as the importer reads it, and the one forecast line of the old form
// that the converter's terminal forecast decoder reads.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importer/report_groups.h"

namespace xav::import {

struct ForecastPeriod {
  enum class Change { kBase, kFrom, kBecoming, kTemporary, kProbability };
  Change change = Change::kBase;
  int start_hour = 0;  // FM and BECMG
  std::optional<Wind> wind;
  Visibility visibility;
  std::vector<WeatherGroup> weather;
  std::vector<SkyGroup> sky;
};

struct Forecast {
  std::string station;
  std::optional<int> issue_day, issue_hour, issue_minute;  // ddhhmmZ, when given
  int valid_day = 0, valid_start_hour = 0, valid_end_hour = 0;
  std::vector<ForecastPeriod> periods;
};

struct ForecastReading {
  std::optional<Forecast> forecast;
  std::string station;
  std::string why;
};

// text: one TAF, its lines joined by spaces, without the ending "="; the
// words TAF, AMD and COR may stand before the station.
ForecastReading ReadForecast(std::string_view text);

// III FT ddhhhh and every period in order: the change group as the old
// form wrote it, the sky, visibility and weather, the wind, and a ".".
std::string WriteForecastLine(const Forecast& forecast, std::string_view old_id);

}  // namespace xav::import
