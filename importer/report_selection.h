#pragma once
// The second step of an import: which of the reports read go into the
// capture. One station per old identifier (the one the table gives it,
// then an --ident line's, then the first in the input), its latest
// observation and its latest forecast, and at most 100 stations, in the
// order of their first observation.
#include <vector>

#include "importer/import_error.h"
#include "importer/translated_reports.h"

namespace xav::import {

inline constexpr int kMostStations = 100;

struct ReportSelection {
  std::vector<const TranslatedReport*> observations;  // in the order of their stations' first observation
  std::vector<const TranslatedReport*> forecasts;     // in the order of their stations' first forecast
  std::vector<ImportError> errors;
  int replaced = 0;  // reports replaced by a later one of their station
};

ReportSelection SelectReports(const std::vector<TranslatedReport>& reports);

}  // namespace xav::import
