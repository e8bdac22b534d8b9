#pragma once
// An import from the reports read to the capture's text: each report
// translated (translated_reports.h), the reports chosen (report_selection.h)
// and the one winds table with its rows in the old form, then the capture
// written: the observations, the forecasts, then the table, each line ended
// by CR LF.
#include <string>
#include <vector>

#include "importer/import_error.h"
#include "importer/messages.h"
#include "importer/report_reader.h"
#include "importer/station_names.h"
#include "importer/station_selection.h"

namespace xav::import {

struct CaptureAssembly {
  std::string capture;
  std::vector<ImportError> errors;  // in the order of the steps
  ImportCounts counts;
  bool LeftOut() const;  // a report, row or table was left out
  bool Empty() const { return capture.empty(); }
};

CaptureAssembly AssembleCapture(const std::vector<ReportText>& reports, const std::vector<WindsTable>& tables,
                                const StationNames& names, const StationSelection& selection = {});

}  // namespace xav::import
