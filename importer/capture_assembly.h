#pragma once
// An import from the reports read to the capture's text: each report
// translated (translated_reports.h), the reports chosen (report_selection.h)
// and the one winds table with its rows in the old form, then the capture
// written: the observations, the forecasts, then the table, each line ended
// by CR LF.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "importer/import_error.h"
#include "importer/messages.h"
#include "importer/report_reader.h"
#include "importer/report_selection.h"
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

// The reports offered one by one as the reader finds them, then the capture.
class CaptureAssembler {
 public:
  CaptureAssembler(const StationNames& names, const StationSelection& selection)
      : names_(names), wanted_(selection), selector_(selection) {}
  void Add(const ReportText& report);
  CaptureAssembly Finish(const std::vector<WindsTable>& tables);

 private:
  const StationNames& names_;
  const StationSelection& wanted_;
  ReportSelector selector_;
  std::vector<ImportError> translation_errors_;
  // Each error once, counted: a large input repeats the same ones.
  std::map<std::tuple<Cause, std::string, std::string>, std::size_t> error_at_;
};

// Every report at once.
CaptureAssembly AssembleCapture(const std::vector<ReportText>& reports, const std::vector<WindsTable>& tables,
                                const StationNames& names, const StationSelection& selection = {});

}  // namespace xav::import
