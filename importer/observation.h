#pragma once
// A METAR or SPECI as the importer reads it, and the observation line of
// the old form that the converter's surface observation decoder reads.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importer/report_groups.h"

namespace xav::import {

struct Observation {
  std::string station;  // the four-letter identifier
  bool special = false; // SPECI
  int day = 0, hour = 0, minute = 0;
  std::optional<Wind> wind;
  Visibility visibility;
  std::vector<WeatherGroup> weather;
  std::vector<SkyGroup> sky;
  std::optional<int> temperature_tenths;  // degrees Celsius in tenths
  std::optional<int> dew_point_tenths;
  std::optional<int> sea_level_code;      // the three digits of SLPppp
  std::optional<int> altimeter_hundredths;  // A2992: 2992
  std::optional<int> qnh_hectopascals;      // Q1013
};

struct ObservationReading {
  std::optional<Observation> observation;
  std::string station;  // as far as it could be read, for messages
  std::string why;      // why there is no observation
};

// text: one report, its lines joined by spaces, without the ending "=";
// the words METAR or SPECI may stand first.
ObservationReading ReadObservation(std::string_view text, bool special);

struct ObservationLine {
  std::string line;  // without a line end
  bool has_pressure = true;
};

// III SA hhmm sky visibility+weather ppp/TT/DD/ddff/aaa, or RS for a SPECI.
ObservationLine WriteObservationLine(const Observation& observation, std::string_view old_id);

// Degrees Fahrenheit of a Celsius value in tenths, rounded half away from
// zero with exact arithmetic.
int FahrenheitOfTenths(int celsius_tenths);

// Sea-level pressure in tenths of a hectopascal: from the SLP remark, its
// hundreds chosen by the altimeter or QNH when there is one; otherwise the
// QNH (or the altimeter in hectopascals) as an estimate.
std::optional<int> SeaLevelPressureTenths(const Observation& observation);

}  // namespace xav::import
