#pragma once
// The first step of an import: each report read, its station given its old
// identifier, and written as its line of the old form; or why not.
#include <optional>
#include <string>
#include <vector>

#include "importer/import_error.h"
#include "importer/old_lines.h"
#include "importer/report_reader.h"
#include "importer/station_names.h"

namespace xav::import {

struct TranslatedReport {
  enum class Kind { kObservation, kForecast };
  Kind kind = Kind::kObservation;
  std::string kind_word;  // METAR, SPECI or TAF, for messages
  std::string icao;
  OldIdentifier old_id;
  bool table_owns = false;  // the table gives old_id to this station
  int time = 0;             // minutes from the start of the month
  OldLine line;
};

struct TranslatedReports {
  std::vector<TranslatedReport> reports;  // in the order of the input
  std::vector<ImportError> errors;
};

// One report; nothing, with its error kept, when it cannot be translated.
std::optional<TranslatedReport> TranslateReport(const ReportText& text, const StationNames& names,
                                                std::vector<ImportError>& errors);

TranslatedReports TranslateReports(const std::vector<ReportText>& texts, const StationNames& names);

}  // namespace xav::import
