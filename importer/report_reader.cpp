#include "importer/report_reader.h"

#include "importer/groups.h"
#include "importer/reports.h"

namespace xav::import {
namespace {

// Control characters (the 0x1E before winds rows, SOH and ETX around
// bulletins, carriage returns) go; a tab counts as a space.
std::string WithoutControls(std::string_view line) {
  std::string clean;
  clean.reserve(line.size());
  for (const char c : line) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '\t') {
      clean += ' ';
    } else if (code >= 32 && code != 127) {
      clean += c;
    }
  }
  return clean;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

bool IsUpperOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// TTAAii CCCC ddhhmm, with an optional BBB: SAUS70 KWBC 241800 RRA.
bool IsBulletinHeading(const std::vector<std::string_view>& words) {
  if (words.size() < 3 || words.size() > 4) return false;
  const auto& data = words[0];
  if (data.size() < 5 || data.size() > 6) return false;
  for (std::size_t k = 0; k < 4; ++k) {
    if (data[k] < 'A' || data[k] > 'Z') return false;
  }
  if (!IsDigits(data.substr(4))) return false;
  const auto centre = ParseGroup(std::span(words).subspan(1), ReportPart::kHeading).value;
  const auto* station = std::get_if<StationGroup>(&centre);
  return station != nullptr && station->valid && words[2].size() == 6 && IsDigits(words[2]) &&
         (words.size() == 3 || words[3].size() == 3);
}

// FT followed by spaces and a level: the header of a winds-aloft table.
bool IsWindsHeader(std::string_view line) {
  if (!line.starts_with("FT ")) return false;
  const auto level = line.find_first_not_of(' ', 2);
  return level != std::string_view::npos && line[level] >= '0' && line[level] <= '9';
}

// ABC followed by groups of digits and signs, or nothing at all.
bool IsWindsRow(std::string_view line) {
  if (line.size() < 3 || !IsUpperOrDigit(line[0]) || !IsUpperOrDigit(line[1]) || !IsUpperOrDigit(line[2])) {
    return false;
  }
  if (line.size() > 3 && line[3] != ' ') return false;
  for (const char c : line.substr(3)) {
    if (!(c == ' ' || c == '+' || c == '-' || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

int ReportReader::Read(ByteSource& input, std::string_view name) {
  InputLines lines(input);
  std::string line;
  bool too_long = false;
  long number = 0;
  while (lines.Next(line, too_long)) {
    ++number;
    if (too_long) {
      // Read past, not held: it ends the report or table it stood in.
      EndOfInput();
      errors_.push_back(ImportError{Cause::kLineTooLong, std::string(name) + ":" + std::to_string(number), ""});
      ++skipped_lines_;
      continue;
    }
    ReadLine(line, name, number);
  }
  EndOfInput();
  context_ = Context::kNone;
  last_heading_.clear();
  return lines.error();
}

int ReportReader::Read(std::istream& input, std::string_view name) {
  StreamSource source(input);
  return Read(source, name);
}

void ReportReader::EndOfInput() {
  ClosePending();
  in_table_ = false;
}

void ReportReader::ClosePending() {
  if (pending_ && pending_too_long_) {
    const auto words = SplitWords(std::string_view(pending_->text).substr(0, 64));
    const Heading heading = ReadHeading(words);
    errors_.push_back(ImportError{Cause::kReportTooLong,
                                  heading.station ? std::string(heading.station->icao) : std::string("?"), ""});
  } else if (pending_ && sink_) {
    sink_(std::move(*pending_));
  } else if (pending_) {
    reports_.push_back(std::move(*pending_));
  }
  pending_.reset();
  pending_too_long_ = false;
}

void ReportReader::AddToPending(std::string_view text) {
  bool ends = false;
  if (!text.empty() && text.back() == '=') {
    text.remove_suffix(1);
    ends = true;
  }
  text = Trimmed(text);
  // A report put together from more than 64 KiB of lines is none: its
  // beginning is kept to name it, the rest read past.
  if (!text.empty() && pending_->text.size() + 1 + text.size() > kLongestInputLine) {
    pending_too_long_ = true;
  } else if (!text.empty()) {
    if (!pending_->text.empty()) pending_->text += ' ';
    pending_->text += text;
  }
  if (ends) ClosePending();
}

void ReportReader::StartReport(std::string_view text, bool has_valid_period, Context context) {
  ClosePending();
  ReportText report;
  // A valid period after the station (and the issue time) makes a TAF.
  if (context == Context::kTaf || has_valid_period) {
    report.kind = ReportText::Kind::kTaf;
  } else if (context == Context::kSpeci) {
    report.kind = ReportText::Kind::kSpeci;
  }
  pending_ = std::move(report);
  AddToPending(text);
}

void ReportReader::ReadLine(std::string_view raw, std::string_view name, long number) {
  const std::string clean = WithoutControls(raw);
  std::string_view line = clean;
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  const std::string_view text = Trimmed(line);
  const auto words = SplitWords(text);

  if (in_table_) {
    if (!text.empty() && IsWindsRow(line)) {
      tables_.back().rows.emplace_back(line);
      return;
    }
    in_table_ = false;
  }
  if (text.empty()) {
    ClosePending();
    ++skipped_lines_;
    return;
  }
  if (IsWindsHeader(line)) {
    ClosePending();
    WindsTable table;
    table.header = std::string(line);
    table.heading = last_heading_;
    table.where = std::string(name) + ":" + std::to_string(number);
    tables_.push_back(std::move(table));
    in_table_ = true;
    return;
  }
  if (IsBulletinHeading(words)) {
    ClosePending();
    last_heading_ = std::string(text);
    context_ = Context::kNone;
    ++skipped_lines_;
    return;
  }
  if (text.starts_with("DATA BASED ON") || text.starts_with("VALID ") || text.starts_with("(Extracted from ")) {
    ClosePending();
    if (text.starts_with("(Extracted from ")) {
      last_heading_ = std::string(Trimmed(text.substr(16, text.find(')') - 16)));
    }
    ++skipped_lines_;
    return;
  }
  const Heading heading = ReadHeading(words);
  if (heading.kind) {
    ClosePending();
    const Context kind = *heading.kind == KindWord::Kind::kMetar   ? Context::kMetar
                         : *heading.kind == KindWord::Kind::kSpeci ? Context::kSpeci
                                                                   : Context::kTaf;
    if (heading.StartsReport()) {
      // The word names this report only: METAR KDSM 311754Z ...
      StartReport(text, heading.valid.has_value(), kind);
    } else {
      // A bulletin's line of its own: the reports below are of this kind.
      context_ = kind;
      ++skipped_lines_;
    }
    return;
  }
  // A report starts at the line's first character; indented lines continue.
  if (line.front() != ' ' && heading.StartsReport()) {
    StartReport(text, heading.valid.has_value(), context_);
    return;
  }
  if (pending_) {
    AddToPending(text);
    return;
  }
  ++skipped_lines_;
}

}  // namespace xav::import
