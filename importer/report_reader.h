#pragma once
// Finds the reports in what users have: one report a line, WMO bulletins
// (a heading, the words METAR, SPECI or TAF, reports ended by "=",
// continuation lines indented), forecasts spread over several lines, and
// winds-aloft bulletins with their level header and station rows. Each
// report is recognised by its heading groups, in any mix and order; every
// other line is passed over and counted.
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importer/import_error.h"
#include "importer/input_lines.h"
#include "importer/winds_table.h"

namespace xav::import {

struct ReportText {
  enum class Kind { kMetar, kSpeci, kTaf };
  Kind kind = Kind::kMetar;
  std::string text;  // the report's lines joined by single spaces, without "="
};

class ReportReader {
 public:
  // Each report as it is found goes to the sink (then reports() stays
  // empty), so that the reports of a large input need not be held at once.
  void SetSink(std::function<void(ReportText)> sink) { sink_ = std::move(sink); }
  // Reads a whole input; name is used in messages. Returns 0, or the errno
  // of a read that failed (what came before it is kept).
  int Read(ByteSource& input, std::string_view name);
  int Read(std::istream& input, std::string_view name);
  void ReadLine(std::string_view line, std::string_view name, long number);
  // Ends a report or table still open at the end of an input.
  void EndOfInput();

  std::vector<ReportText>& reports() { return reports_; }
  std::vector<WindsTable>& tables() { return tables_; }
  long skipped_lines() const { return skipped_lines_; }
  // Lines and reports too long to take, each left out.
  const std::vector<ImportError>& errors() const { return errors_; }

 private:
  enum class Context { kNone, kMetar, kSpeci, kTaf };
  void ClosePending();
  void StartReport(std::string_view text, bool has_valid_period, Context context);
  void AddToPending(std::string_view text);

  std::vector<ReportText> reports_;
  std::vector<WindsTable> tables_;
  std::function<void(ReportText)> sink_;
  std::optional<ReportText> pending_;
  bool pending_too_long_ = false;
  std::vector<ImportError> errors_;
  bool in_table_ = false;
  Context context_ = Context::kNone;
  std::string last_heading_;
  long skipped_lines_ = 0;
};

}  // namespace xav::import
