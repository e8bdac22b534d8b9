#include "importer/report_selection.h"

#include <algorithm>
#include <set>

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

ImportError Shared(const std::string& icao, const std::string& kind, const std::string& old_id,
                   const std::string& owner) {
  return ImportError{Cause::kSharedIdentifier, icao, kind + " (" + old_id + " is " + owner + "'s)"};
}

// Keeps the latest of a station's reports of a kind; at equal times the
// later in the input.
void Keep(std::optional<TranslatedReport>& latest, long& first, long sequence, TranslatedReport report, int& replaced) {
  if (!latest) {
    latest = std::move(report);
    first = sequence;
    return;
  }
  ++replaced;
  if (!IsEarlier(report.time, latest->time)) latest = std::move(report);
}

}  // namespace

void ReportSelector::Offer(TranslatedReport report) {
  const auto place = wanted_.PlaceOf(report.icao);
  if (!place) {
    ++not_selected_;
    return;
  }
  if (!wanted_.named().empty()) seen_.insert(report.icao);
  const long sequence = sequence_++;
  const std::string old_id = report.old_id.text;
  auto [at, added] = holders_.try_emplace(old_id);
  Holder& holder = at->second;
  if (added) {
    holder.icao = report.icao;
    holder.rank = Rank(report);
    holder.place = *place;
  } else if (holder.icao != report.icao) {
    if (Rank(report) >= holder.rank) {
      errors_.push_back(Shared(report.icao, report.kind_word, old_id, holder.icao));
      return;
    }
    // A station of a better claim takes the identifier: what the other
    // sent is left out, as if it had never been chosen.
    for (const auto& [kind, times] : holder.offered) {
      ImportError error = Shared(holder.icao, kind, old_id, report.icao);
      error.times = times;
      errors_.push_back(std::move(error));
    }
    holder = Holder{report.icao, Rank(report), *place, std::nullopt, std::nullopt, -1, -1, 0, {}};
  }
  const auto kind = std::find_if(holder.offered.begin(), holder.offered.end(),
                                 [&](const auto& entry) { return entry.first == report.kind_word; });
  if (kind == holder.offered.end()) {
    holder.offered.emplace_back(report.kind_word, 1);
  } else {
    ++kind->second;
  }
  if (report.kind == TranslatedReport::Kind::kObservation) {
    Keep(holder.observation, holder.first_observation, sequence, std::move(report), holder.replaced);
  } else {
    Keep(holder.forecast, holder.first_forecast, sequence, std::move(report), holder.replaced);
  }
}

ReportSelection ReportSelector::Finish() {
  ReportSelection selection;
  selection.errors = std::move(errors_);
  selection.not_selected = not_selected_;
  // Named stations that sent nothing.
  for (const auto& icao : wanted_.named()) {
    if (!seen_.contains(icao)) {
      selection.errors.push_back(ImportError{Cause::kNotReported, icao, ""});
    }
  }
  std::vector<Holder*> observed, forecast;
  for (auto& [old_id, holder] : holders_) {
    selection.replaced += holder.replaced;
    if (holder.observation) observed.push_back(&holder);
    if (holder.forecast) forecast.push_back(&holder);
  }
  // At most 100 stations, in the selection's order, then in the order of
  // their first observation; a station without room loses its forecast too.
  std::sort(observed.begin(), observed.end(), [](const Holder* a, const Holder* b) {
    return a->place != b->place ? a->place < b->place : a->first_observation < b->first_observation;
  });
  std::sort(forecast.begin(), forecast.end(),
            [](const Holder* a, const Holder* b) { return a->first_forecast < b->first_forecast; });
  std::set<const Holder*> without_room;
  for (std::size_t k = 0; k < observed.size(); ++k) {
    TranslatedReport& report = *observed[k]->observation;
    if (k < static_cast<std::size_t>(kMostStations)) {
      selection.observations.push_back(std::move(report));
    } else {
      without_room.insert(observed[k]);
      selection.errors.push_back(ImportError{Cause::kNoRoom, report.icao, report.kind_word});
    }
  }
  for (Holder* holder : forecast) {
    TranslatedReport& report = *holder->forecast;
    if (without_room.contains(holder)) {
      selection.errors.push_back(ImportError{Cause::kNoRoom, report.icao, report.kind_word});
      continue;
    }
    // The converter decodes the forecasts of observed stations only.
    if (!holder->observation) {
      selection.errors.push_back(ImportError{Cause::kForecastWithoutObservation, report.icao, report.kind_word});
      continue;
    }
    selection.forecasts.push_back(std::move(report));
  }
  return selection;
}

ReportSelection SelectReports(const std::vector<TranslatedReport>& reports, const StationSelection& wanted) {
  ReportSelector selector(wanted);
  for (const auto& report : reports) selector.Offer(report);
  return selector.Finish();
}

}  // namespace xav::import
