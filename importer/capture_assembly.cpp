#include "importer/capture_assembly.h"

#include <map>
#include <optional>
#include <set>

#include "importer/forecast.h"
#include "importer/observation.h"

namespace xav::import {
namespace {

constexpr int kMinutesPerDay = 24 * 60;

// Times are day of month, hour and minute. A day more than half a month
// ahead belongs to the month before (a report of the 31st read on the 1st).
bool IsEarlier(int minutes, int than) {
  const int difference = minutes - than;
  if (difference > 15 * kMinutesPerDay) return true;
  if (difference < -15 * kMinutesPerDay) return false;
  return difference < 0;
}

std::string_view KindWord(ReportText::Kind kind) {
  switch (kind) {
    case ReportText::Kind::kMetar: return "METAR";
    case ReportText::Kind::kSpeci: return "SPECI";
    case ReportText::Kind::kTaf: return "TAF";
  }
  return "";
}

struct Chosen {
  std::string icao;
  std::string_view kind;
  int time = 0;  // minutes from the start of the month
  std::string line;
  bool has_pressure = true;
};

// Keeps the latest of each station; at equal times the later in the input.
// Returns true when the station was new.
bool Offer(std::map<std::string, Chosen>& chosen, std::vector<std::string>& order,
           const std::string& old_id, Chosen candidate, int& replaced) {
  const auto found = chosen.find(old_id);
  if (found == chosen.end()) {
    chosen.emplace(old_id, std::move(candidate));
    order.push_back(old_id);
    return true;
  }
  ++replaced;
  if (!IsEarlier(candidate.time, found->second.time)) found->second = std::move(candidate);
  return false;
}

std::string TableName(const WindsTable& table) {
  return "winds table " + (table.heading.empty() ? "" : table.heading + " ") + "(" + table.where + ")";
}

}  // namespace

CaptureAssembly AssembleCapture(const std::vector<ReportText>& reports,
                                const std::vector<WindsTable>& tables,
                                const StationNames& names) {
  CaptureAssembly result;
  std::map<std::string, std::string> owner_of;  // old identifier -> first ICAO identifier
  std::set<std::string> collided;
  std::map<std::string, Chosen> observations, forecasts;
  std::vector<std::string> observation_order, forecast_order;

  for (const auto& report : reports) {
    const auto kind = KindWord(report.kind);
    const auto refuse = [&](const std::string& station, const std::string& why) {
      result.messages.push_back((station.empty() ? "?" : station) + " " + std::string(kind) + ": " + why);
      result.left_out = true;
    };
    Chosen candidate;
    candidate.kind = kind;
    std::string station;
    std::optional<Observation> observation;
    std::optional<Forecast> forecast;
    if (report.kind == ReportText::Kind::kTaf) {
      auto reading = ReadForecast(report.text);
      station = reading.station;
      if (!reading.forecast) {
        refuse(station, reading.why);
        continue;
      }
      forecast = std::move(reading.forecast);
      // Forecasts without an issue time are ordered by the start of their period.
      candidate.time = forecast->issue_day
                           ? (*forecast->issue_day * 24 + *forecast->issue_hour) * 60 + *forecast->issue_minute
                           : (forecast->valid_day * 24 + forecast->valid_start_hour) * 60;
    } else {
      auto reading = ReadObservation(report.text, report.kind == ReportText::Kind::kSpeci);
      station = reading.station;
      if (!reading.observation) {
        refuse(station, reading.why);
        continue;
      }
      observation = std::move(reading.observation);
      candidate.time = (observation->day * 24 + observation->hour) * 60 + observation->minute;
    }
    const auto old_id = names.OldIdentifier(station);
    if (!old_id) {
      refuse(station, "no three-letter identifier of the old service (give one with --ident)");
      continue;
    }
    const auto [owner, first] = owner_of.try_emplace(*old_id, station);
    if (owner->second != station) {
      if (collided.insert(station).second) {
        result.messages.push_back(owner->second + " and " + station + " both become " + *old_id +
                                  ": reports of " + station + " left out");
      }
      result.left_out = true;
      continue;
    }
    candidate.icao = station;
    if (forecast) {
      candidate.line = WriteForecastLine(*forecast, *old_id);
      Offer(forecasts, forecast_order, *old_id, std::move(candidate), result.replaced);
    } else {
      const auto written = WriteObservationLine(*observation, *old_id);
      candidate.line = written.line;
      candidate.has_pressure = written.has_pressure;
      Offer(observations, observation_order, *old_id, std::move(candidate), result.replaced);
    }
  }

  // At most 100 stations, in the order of their first observation.
  std::set<std::string> without_room;
  for (std::size_t k = kMostStations; k < observation_order.size(); ++k) {
    const auto& chosen = observations.at(observation_order[k]);
    result.messages.push_back(chosen.icao + " " + std::string(chosen.kind) +
                              ": left out: a capture holds at most 100 observations");
    result.left_out = true;
    without_room.insert(observation_order[k]);
  }
  if (observation_order.size() > kMostStations) observation_order.resize(kMostStations);

  std::set<std::string> written_stations;
  for (const auto& old_id : observation_order) {
    const auto& chosen = observations.at(old_id);
    if (!chosen.has_pressure) {
      result.messages.push_back(chosen.icao + " " + std::string(chosen.kind) +
                                ": no sea-level pressure, altimeter or QNH: written without a "
                                "pressure group, so the converter shows only its heading");
    }
    result.capture += chosen.line + "\r\n";
    ++result.observations;
    written_stations.insert(old_id);
  }
  for (const auto& old_id : forecast_order) {
    const auto& chosen = forecasts.at(old_id);
    if (without_room.contains(old_id)) {
      result.messages.push_back(chosen.icao + " TAF: left out with the station's observation");
      result.left_out = true;
      continue;
    }
    if (!observations.contains(old_id)) {
      result.messages.push_back(chosen.icao + " TAF: no observation of " + old_id +
                                " in the input, so this forecast reaches no station file");
    }
    result.capture += chosen.line + "\r\n";
    ++result.forecasts;
    written_stations.insert(old_id);
  }
  for (const auto& old_id : written_stations) {
    if (DecoderMisreadsIdentifier(old_id)) {
      result.messages.push_back(owner_of.at(old_id) + " becomes " + old_id +
                                ", which the converter reads as a sky word");
    }
  }

  // One winds table: the first that starts at 3000 ft under a header of
  // levels alone.
  const WindsTable* written_table = nullptr;
  for (const auto& table : tables) {
    if (!table.LowLevel()) {
      result.messages.push_back(TableName(table) +
                                ": left out: its levels do not start at 3000 ft, and the "
                                "converter reads only tables that do");
      result.left_out = true;
    } else if (!table.LevelsOnly()) {
      result.messages.push_back(TableName(table) +
                                ": left out: its header holds more than FT and the levels, and the "
                                "converter may not take it for a table's header");
      result.left_out = true;
    } else if (written_table) {
      result.messages.push_back(TableName(table) + ": left out: a capture holds one winds table, "
                                "and " + TableName(*written_table) + " came first");
      result.left_out = true;
    } else {
      written_table = &table;
    }
  }
  if (written_table) {
    result.capture += written_table->header + "\r\n";
    for (const auto& row : written_table->rows) result.capture += row + "\r\n";
    result.winds_rows = static_cast<int>(written_table->rows.size());
  }
  return result;
}

}  // namespace xav::import
