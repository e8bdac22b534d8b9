#pragma once
// What standard error says of an import: one line per cause, with its count
// and the first few names (every one of them, each on a line of its own,
// with -v), then a summary.
#include <string>
#include <vector>

#include "importer/import_error.h"

namespace xav::import {

struct ImportCounts {
  int observations = 0, forecasts = 0, winds_rows = 0;
  int replaced = 0;      // reports replaced by a later one of their station
  int left_out = 0;      // reports, rows and tables left out
  long passed_over = 0;  // input lines of no report
};

// The lines, without the program's name and without line ends: with
// verbose, first one line per error ("KDSM METAR: why"), then the causes.
std::vector<std::string> CauseLines(const std::vector<ImportError>& errors, bool verbose);

// "35 observations, 1 forecast and 178 winds rows written; ..."
std::string SummaryLine(const ImportCounts& counts);

// 2400 as "2,400".
std::string WithThousands(long number);

}  // namespace xav::import
