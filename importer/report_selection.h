#pragma once
// The second step of an import: which of the reports read go into the
// capture. The stations selected, one per old identifier (the one the
// table gives it, then an --ident line's, then the first in the input),
// each with its latest observation and its latest forecast, and at most 100
// stations: in the selection's order (a list's, the nearest first), else in
// the order of their first observation.
#include <vector>

#include "importer/import_error.h"
#include "importer/station_selection.h"
#include "importer/translated_reports.h"

namespace xav::import {

inline constexpr int kMostStations = 100;

struct ReportSelection {
  std::vector<const TranslatedReport*> observations;  // in the order of their stations' first observation
  std::vector<const TranslatedReport*> forecasts;     // in the order of their stations' first forecast
  std::vector<ImportError> errors;
  int replaced = 0;      // reports replaced by a later one of their station
  int not_selected = 0;  // reports of stations the selection does not hold
};

ReportSelection SelectReports(const std::vector<TranslatedReport>& reports,
                              const StationSelection& selection = {});

}  // namespace xav::import
