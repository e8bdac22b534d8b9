#pragma once
// A METAR or SPECI and a TAF as the importer reads them from their groups.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "importer/conditions.h"
#include "importer/groups.h"
#include "importer/import_error.h"

namespace xav::import {

// The words before a report's body: METAR, SPECI or TAF, AMD and COR, the
// station, the time, the valid period, NIL.
struct Heading {
  std::optional<KindWord::Kind> kind;
  std::optional<StationGroup> station;
  std::optional<TimeGroup> time;
  std::optional<ValidPeriod> valid;
  bool nil = false;
  std::size_t body = 0;  // the first word after the heading

  // A station followed by a time, a valid period or NIL: a report starts.
  bool StartsReport() const { return station && (time || valid || nil); }
};

Heading ReadHeading(std::span<const std::string_view> words);

struct Observation {
  std::string station;
  bool special = false;
  TimeGroup time;
  Conditions conditions;
  std::optional<TemperatureGroup> temperatures;
  std::optional<AltimeterGroup> altimeter;
  std::optional<int> sea_level_code;  // SLPppp
};

struct ForecastPeriod {
  std::optional<ChangeGroup> change;  // none for the first period
  Conditions conditions;
};

struct Forecast {
  std::string station;
  std::optional<TimeGroup> issued;
  ValidPeriod valid;
  std::vector<ForecastPeriod> periods;  // the first without a change group
};

// text: one report, its lines joined by spaces, without the ending "=".
// The error's subject is the station as far as it could be read.
std::variant<Observation, ImportError> ReadObservation(std::string_view text, bool special);
std::variant<Forecast, ImportError> ReadForecast(std::string_view text);

}  // namespace xav::import
