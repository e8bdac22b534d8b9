#include "importer/report_selection.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace xav::import {
namespace {

constexpr int kMinutesPerDay = 24 * 60;

// Times are minutes of the month. A day more than half a month ahead
// belongs to the month before (a report of the 31st read with one of the 1st).
bool IsEarlier(int minutes, int than) {
  const int difference = minutes - than;
  if (difference > 15 * kMinutesPerDay) return true;
  if (difference < -15 * kMinutesPerDay) return false;
  return difference < 0;
}

// Of the stations that would share an old identifier, the one that keeps
// it: the table's own, then an --ident line's, then the first in the input.
int Rank(const TranslatedReport& report) {
  if (report.table_owns) return 0;
  return report.old_id.source == OldIdentifier::Source::kIdentFile ? 1 : 2;
}

std::map<std::string, const TranslatedReport*> OwnersOfIdentifiers(const std::vector<const TranslatedReport*>& reports) {
  std::map<std::string, const TranslatedReport*> owners;
  for (const TranslatedReport* report : reports) {
    auto [at, added] = owners.try_emplace(report->old_id.text, report);
    if (!added && Rank(*report) < Rank(*at->second)) at->second = report;
  }
  return owners;
}

// Keeps the latest of each station; at equal times the later in the input.
void Offer(std::map<std::string, const TranslatedReport*>& latest, std::vector<std::string>& order,
           const TranslatedReport& report, int& replaced) {
  const auto [at, added] = latest.try_emplace(report.old_id.text, &report);
  if (added) {
    order.push_back(report.old_id.text);
    return;
  }
  ++replaced;
  if (!IsEarlier(report.time, at->second->time)) at->second = &report;
}

}  // namespace

ReportSelection SelectReports(const std::vector<TranslatedReport>& all_reports, const StationSelection& wanted) {
  ReportSelection selection;
  std::vector<const TranslatedReport*> reports;
  std::map<std::string, double> place;  // of each selected station
  for (const auto& report : all_reports) {
    const auto at = wanted.PlaceOf(report.icao);
    if (!at) {
      ++selection.not_selected;
      continue;
    }
    place[report.icao] = *at;
    reports.push_back(&report);
  }
  // Named stations that sent nothing.
  for (const auto& icao : wanted.named()) {
    if (!place.contains(icao)) selection.errors.push_back(ImportError{Cause::kNotReported, icao, ""});
  }
  const auto owners = OwnersOfIdentifiers(reports);
  std::map<std::string, const TranslatedReport*> observations, forecasts;
  std::vector<std::string> observation_order, forecast_order;
  for (const TranslatedReport* selected : reports) {
    const TranslatedReport& report = *selected;
    const TranslatedReport& owner = *owners.at(report.old_id.text);
    if (owner.icao != report.icao) {
      selection.errors.push_back(ImportError{Cause::kSharedIdentifier, report.icao,
                                             report.kind_word + " (" + report.old_id.text + " is " + owner.icao + "'s)"});
      continue;
    }
    if (report.kind == TranslatedReport::Kind::kObservation) {
      Offer(observations, observation_order, report, selection.replaced);
    } else {
      Offer(forecasts, forecast_order, report, selection.replaced);
    }
  }

  // At most 100 stations, in the selection's order, then in the order of
  // their first observation; a station without room loses its forecast too.
  std::stable_sort(observation_order.begin(), observation_order.end(), [&](const auto& a, const auto& b) {
    return place.at(observations.at(a)->icao) < place.at(observations.at(b)->icao);
  });
  std::set<std::string> without_room;
  for (std::size_t k = 0; k < observation_order.size(); ++k) {
    const TranslatedReport* report = observations.at(observation_order[k]);
    if (k < static_cast<std::size_t>(kMostStations)) {
      selection.observations.push_back(report);
    } else {
      without_room.insert(observation_order[k]);
      selection.errors.push_back(ImportError{Cause::kNoRoom, report->icao, report->kind_word});
    }
  }
  for (const auto& old_id : forecast_order) {
    const TranslatedReport* report = forecasts.at(old_id);
    if (without_room.contains(old_id)) {
      selection.errors.push_back(ImportError{Cause::kNoRoom, report->icao, report->kind_word});
      continue;
    }
    // The converter decodes the forecasts of observed stations only.
    if (!observations.contains(old_id)) {
      selection.errors.push_back(ImportError{Cause::kForecastWithoutObservation, report->icao, report->kind_word});
      continue;
    }
    selection.forecasts.push_back(report);
  }
  return selection;
}

}  // namespace xav::import
