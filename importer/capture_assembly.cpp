#include "importer/capture_assembly.h"

#include <map>
#include <set>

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

// What the converter holds: 3999 stored lines (the capture's lines, a
// heading for each kind and one empty line), 64 MiB of them with their CR
// LF, and 4000 non-empty lines of its report (a header of seven, then each
// decoding).
constexpr std::size_t kStoredLines = 3999;
constexpr std::size_t kStoredBytes = 64 * 1024 * 1024;
constexpr int kReportLines = 4000;
constexpr int kReportHeaderLines = 7;
constexpr int kWindsDecodedLines = 11;

struct Holding {
  std::size_t lines = 1;  // the empty line stored after the capture
  std::size_t bytes = 2;
  void Add(std::size_t length) {
    ++lines;
    bytes += length + 2;
  }
  bool Holds() const { return lines <= kStoredLines && bytes <= kStoredBytes; }
};

// The stations observed, dropped from the last until their decodings fit
// the converter's report, each with its forecast and its winds row.
std::set<std::string> StationsBeyondTheReport(const ReportSelection& selection, const std::vector<std::string>& rows) {
  std::map<std::string, int> lines_of;
  for (const auto& report : selection.observations) lines_of[report.old_id.text] += report.line.decoded_lines;
  for (const auto& report : selection.forecasts) lines_of[report.old_id.text] += report.line.decoded_lines;
  for (const auto& row : rows) {
    if (const auto at = lines_of.find(row.substr(0, 3)); at != lines_of.end()) at->second += kWindsDecodedLines;
  }
  int total = kReportHeaderLines;
  std::set<std::string> beyond;
  for (const auto& report : selection.observations) {
    total += lines_of[report.old_id.text];
    if (total > kReportLines) beyond.insert(report.old_id.text);
  }
  return beyond;
}

}  // namespace

bool CaptureAssembly::LeftOut() const {
  for (const auto& error : errors) {
    if (LeavesOut(error.cause)) return true;
  }
  return false;
}

void CaptureAssembler::Add(const ReportText& text) {
  std::vector<ImportError> errors;
  auto report = TranslateReport(text, names_, errors);
  // Of the reports that cannot be read, only those of selected stations count.
  for (auto& error : errors) {
    if (wanted_.kind() != StationSelection::Kind::kAll && !wanted_.PlaceOf(error.subject)) continue;
    const auto [at, added] =
        error_at_.try_emplace({error.cause, error.subject, error.detail}, translation_errors_.size());
    if (added) {
      translation_errors_.push_back(std::move(error));
    } else {
      ++translation_errors_[at->second].times;
    }
  }
  if (report) selector_.Offer(std::move(*report));
}

CaptureAssembly AssembleCapture(const std::vector<ReportText>& reports, const std::vector<WindsTable>& tables,
                                const StationNames& names, const StationSelection& wanted) {
  CaptureAssembler assembler(names, wanted);
  for (const auto& report : reports) assembler.Add(report);
  return assembler.Finish(tables);
}

CaptureAssembly CaptureAssembler::Finish(const std::vector<WindsTable>& tables) {
  CaptureAssembly result;
  result.errors = std::move(translation_errors_);
  auto selection = selector_.Finish();
  result.errors.insert(result.errors.end(), selection.errors.begin(), selection.errors.end());
  result.counts.replaced = selection.replaced;

  const auto chosen = ChooseWindsTable(tables, result.errors);
  const auto beyond = StationsBeyondTheReport(selection, chosen.rows);
  const auto fits = [&](const TranslatedReport& report) {
    if (!beyond.contains(report.old_id.text)) return true;
    result.errors.push_back(ImportError{Cause::kConverterFull, report.icao, report.kind_word});
    return false;
  };
  Holding holding;
  std::string observations, forecasts, table;
  // The lines of one kind, and the heading the converter stores before its first.
  const auto write = [&](const std::vector<TranslatedReport>& reports, std::string_view heading, std::string& lines,
                         int& count) {
    for (const TranslatedReport& report : reports) {
      if (!fits(report)) continue;
      AddLimits(report, result.errors);
      if (count == 0) holding.Add(heading.size());
      holding.Add(report.line.text.size());
      lines += report.line.text + "\r\n";
      ++count;
    }
  };
  write(selection.observations, "SURFACE WEATHER OBSERVATIONS", observations, result.counts.observations);
  write(selection.forecasts, "TERMINAL FORECASTS", forecasts, result.counts.forecasts);
  if (chosen.table != nullptr) {
    table = chosen.table->header + "\r\n";
    holding.Add(std::string_view("WINDS ALOFT").size());
    for (const auto& row : chosen.rows) {
      // A row is stored as its identifier, " FD " and its groups.
      const std::string_view station = std::string_view(row).substr(0, 3);
      Holding with_row = holding;
      with_row.Add(row.size() + 4);
      if (!with_row.Holds() || beyond.contains(std::string(station))) {
        result.errors.push_back(ImportError{Cause::kConverterFull, std::string(station), "winds row"});
        continue;
      }
      holding = with_row;
      table += row + "\r\n";
      ++result.counts.winds_rows;
    }
  }
  result.capture = observations + forecasts + table;
  for (const auto& error : result.errors) {
    if (LeavesOut(error.cause)) result.counts.left_out += error.times;
  }
  return result;
}

}  // namespace xav::import
