#pragma once
// The second step of an import: which of the reports read go into the
// capture. The stations selected, one per old identifier (the one the
// table gives it, then an --ident line's, then the first in the input),
// each with its latest observation and its latest forecast, and at most 100
// stations: in the selection's order (a list's, the nearest first), else in
// the order of their first observation. The reports are offered one by one
// as they are read, and only what may still be chosen is kept, so that the
// memory an import takes grows with its stations, not with its reports.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "importer/import_error.h"
#include "importer/station_selection.h"
#include "importer/translated_reports.h"

namespace xav::import {

inline constexpr int kMostStations = 100;

struct ReportSelection {
  std::vector<TranslatedReport> observations;  // in the order in which stations get room
  std::vector<TranslatedReport> forecasts;     // in the order of their stations' first forecast
  std::vector<ImportError> errors;
  int replaced = 0;      // reports replaced by a later one of their station
  int not_selected = 0;  // reports of stations the selection does not hold
};

class ReportSelector {
 public:
  explicit ReportSelector(const StationSelection& wanted) : wanted_(wanted) {}

  // One report, in the order of the input.
  void Offer(TranslatedReport report);
  ReportSelection Finish();

 private:
  // What one old identifier holds: its station, the latest report of each
  // kind, when the station's first report of each kind came, and what was
  // offered of it (to name, should another station take the identifier).
  struct Holder {
    std::string icao;
    int rank = 0;
    double place = 0;
    std::optional<TranslatedReport> observation, forecast;
    long first_observation = -1, first_forecast = -1;
    int replaced = 0;
    // How many reports of each kind it sent (METAR, SPECI, TAF), in the order
    // the kinds came: a few entries, however many reports.
    std::vector<std::pair<std::string, int>> offered;
  };

  const StationSelection& wanted_;
  std::map<std::string, Holder> holders_;  // by old identifier
  std::vector<ImportError> errors_;
  std::set<std::string> seen_;  // every selected station that sent a report
  long sequence_ = 0;
  int not_selected_ = 0;
};

// Every report at once, for callers that hold them.
ReportSelection SelectReports(const std::vector<TranslatedReport>& reports, const StationSelection& wanted = {});

}  // namespace xav::import
