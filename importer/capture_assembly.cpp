#include "importer/capture_assembly.h"

#include "importer/report_selection.h"
#include "importer/translated_reports.h"

namespace xav::import {
namespace {

struct ChosenTable {
  const WindsTable* table = nullptr;
  std::vector<std::string> rows;
};

// The first table that starts at 3000 ft under a header of levels alone,
// its rows as the converter reads them right.
ChosenTable ChooseWindsTable(const std::vector<WindsTable>& tables, std::vector<ImportError>& errors) {
  ChosenTable chosen;
  for (const auto& table : tables) {
    if (!table.LowLevel()) {
      errors.push_back(ImportError{Cause::kTableNotLowLevel, table.Name(), ""});
    } else if (!table.LevelsOnly()) {
      errors.push_back(ImportError{Cause::kTableHeaderNotLevelsOnly, table.Name(), ""});
    } else if (chosen.table != nullptr) {
      errors.push_back(ImportError{Cause::kSecondTable, table.Name(), "(" + chosen.table->Name() + " came first)"});
    } else {
      chosen.table = &table;
    }
  }
  if (chosen.table == nullptr) return chosen;
  const auto levels = HeaderLevels(chosen.table->header);
  for (const auto& row : chosen.table->rows) {
    auto written = WindsRowLine(row, levels);
    if (auto* error = std::get_if<ImportError>(&written)) {
      errors.push_back(std::move(*error));
      continue;
    }
    auto& old = std::get<OldWindsRow>(written);
    for (const Cause limit : old.limits) errors.push_back(ImportError{limit, row.substr(0, 3), ""});
    chosen.rows.push_back(std::move(old.text));
  }
  return chosen;
}

void AddLimits(const TranslatedReport& report, std::vector<ImportError>& errors) {
  for (const Cause limit : report.line.limits) errors.push_back(ImportError{limit, report.icao, report.kind_word});
}

}  // namespace

bool CaptureAssembly::LeftOut() const {
  for (const auto& error : errors) {
    if (LeavesOut(error.cause)) return true;
  }
  return false;
}

CaptureAssembly AssembleCapture(const std::vector<ReportText>& reports, const std::vector<WindsTable>& tables,
                                const StationNames& names, const StationSelection& wanted) {
  CaptureAssembly result;
  const auto translated = TranslateReports(reports, names);
  // Of the reports that cannot be read, only those of selected stations count.
  for (const auto& error : translated.errors) {
    if (wanted.kind() == StationSelection::Kind::kAll || wanted.PlaceOf(error.subject)) {
      result.errors.push_back(error);
    }
  }
  const auto selection = SelectReports(translated.reports, wanted);
  result.errors.insert(result.errors.end(), selection.errors.begin(), selection.errors.end());
  result.counts.replaced = selection.replaced;

  for (const TranslatedReport* report : selection.observations) {
    AddLimits(*report, result.errors);
    result.capture += report->line.text + "\r\n";
    ++result.counts.observations;
  }
  for (const TranslatedReport* report : selection.forecasts) {
    AddLimits(*report, result.errors);
    result.capture += report->line.text + "\r\n";
    ++result.counts.forecasts;
  }
  const auto chosen = ChooseWindsTable(tables, result.errors);
  if (chosen.table != nullptr) {
    result.capture += chosen.table->header + "\r\n";
    for (const auto& row : chosen.rows) result.capture += row + "\r\n";
    result.counts.winds_rows = static_cast<int>(chosen.rows.size());
  }
  for (const auto& error : result.errors) {
    if (LeavesOut(error.cause)) ++result.counts.left_out;
  }
  return result;
}

}  // namespace xav::import
