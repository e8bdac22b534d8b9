// xavcis-import on arbitrary report text, in memory: RunImport with -v, the
// text as standard input, the capture taken from standard output. What the
// importer promises of any input:
//  - exit status 0, 1 or 3; 3 exactly when nothing was written; every line
//    on standard error starts with the program's name and holds no control
//    character; 1 says something besides the summary, and the summary
//    counts what the capture holds;
//  - the capture is whole CR LF lines without any other control character:
//    observations, then forecasts, then at most one winds table whose header
//    starts "FT  3000" and whose rows follow it;
//  - at most 100 observations, one observation and one forecast a station,
//    every identifier three letters or digits, every time a possible one;
//  - an observation line keeps its shape: "III SA hhmm", the head ending in
//    the visibility, and the tail ppp/TT/DD/ddff/aaa (ppp may be M), whose
//    pressure group is the first group of a space, three digits and "/";
//  - a forecast is one line "III FT ddhhhh", its periods each ended by ".";
//  - the pre-decoder stores every line of the capture (within its line
//    table), the winds rows as rows of the table, and the decoders read
//    every observation and forecast without their failure box, but where
//    the identifier is a cover word (the importer warns of it).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "convert/context.h"
#include "convert/conversion_driver.h"
#include "convert/line_table.h"
#include "decoders/report_kinds.h"
#include "decoders/stored_line.h"
#include "failure/failure.h"
#include "fuzz/conversion_stand_ins.h"
#include "fuzz/decoder_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "importer/import_program.h"
#include "platform/posix_file_system.h"
#include "platform/random_source.h"

namespace xav::fuzz {
namespace {

constexpr std::string_view kPrefix = "xavcis-import: ";
constexpr std::size_t kMostObservations = 100;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}
bool IsControl(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 32 || code == 127;
}
bool IsIdentifier(std::string_view text) {
  if (text.size() != 3) return false;
  for (const char c : text) {
    if (!((c >= 'A' && c <= 'Z') || IsDigit(c))) return false;
  }
  return true;
}
int TwoDigits(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

// A broken promise about one line, shown with the line. The message is made
// only then: a line of 16 KiB has thousands of words and characters.
void RequireOf(bool holds, std::string_view what, std::string_view line) {
  if (!holds) Finding(std::string(what) + " in \"" + std::string(line) + "\"");
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(' ', start);
    words.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return words;
    start = end + 1;
  }
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The capture cut into its lines; every line ends with CR LF and holds no
// other control character.
std::vector<std::string> CaptureLines(std::string_view capture) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < capture.size()) {
    const auto end = capture.find("\r\n", start);
    Require(end != std::string_view::npos, "the capture ends inside a line");
    const auto line = capture.substr(start, end - start);
    for (const char c : line) RequireOf(!IsControl(c), "a control character in the capture", line);
    lines.emplace_back(line);
    start = end + 2;
  }
  return lines;
}

// A temperature or dew point: M, two digits at least, or a minus and digits.
bool IsOldTemperature(std::string_view field) {
  if (field == "M") return true;
  if (field.starts_with('-')) return IsDigits(field.substr(1));
  return field.size() >= 2 && IsDigits(field);
}

bool IsOldWind(std::string_view field) {
  if (field == "M") return true;
  if (field.size() != 4 && field.size() != 7) return false;
  if (!IsDigits(field.substr(0, 4))) return false;
  return field.size() == 4 || (field[4] == 'G' && IsDigits(field.substr(5)));
}

// The first " ddd/" of a line, or npos.
std::size_t FirstPressureGroup(std::string_view line) {
  for (std::size_t slash = 4; slash < line.size(); ++slash) {
    if (line[slash] == '/' && line[slash - 4] == ' ' && IsDigits(line.substr(slash - 3, 3))) {
      return slash - 4;
    }
  }
  return std::string_view::npos;
}

void CheckObservationLine(std::string_view line) {
  const auto words = Words(line);
  RequireOf(words.size() >= 5, "an observation of fewer than five words", line);
  for (const auto word : words) RequireOf(!word.empty(), "an empty word", line);
  RequireOf(IsIdentifier(words[0]), "an identifier that is not three characters", line);
  RequireOf(words[1] == "SA" || words[1] == "RS", "no SA or RS", line);
  RequireOf(words[2].size() == 4 && IsDigits(words[2]) && TwoDigits(words[2]) <= 23 &&
                TwoDigits(words[2].substr(2)) <= 59,
            "an impossible observation time", line);
  // The head ends with the visibility, a number or M, weather glued to it.
  const auto visibility = words[words.size() - 2];
  RequireOf(visibility.front() == 'M' || IsDigit(visibility.front()),
            "the head does not end with the visibility", line);

  const auto tail = words.back();
  const auto fields = Split(tail, '/');
  RequireOf(fields.size() == 5, "a tail without its five fields", line);
  const bool has_pressure = fields[0] != "M";
  RequireOf(!has_pressure || (fields[0].size() == 3 && IsDigits(fields[0])),
            "a pressure that is neither ppp nor M", line);
  RequireOf(IsOldTemperature(fields[1]) && IsOldTemperature(fields[2]),
            "a temperature or dew point of another form", line);
  RequireOf(IsOldWind(fields[3]), "a wind of another form", line);
  RequireOf(fields[4] == "MMM" || (fields[4].size() == 3 && IsDigits(fields[4])),
            "an altimeter that is not three characters", line);
  const auto group = FirstPressureGroup(line);
  RequireOf(has_pressure ? group == line.size() - tail.size() - 1 : group == std::string_view::npos,
            "the first pressure group is not the tail's", line);
}

void CheckForecastLine(std::string_view line) {
  const auto words = Words(line);
  RequireOf(words.size() >= 4, "a forecast without a period", line);
  for (const auto word : words) RequireOf(!word.empty(), "an empty word", line);
  RequireOf(IsIdentifier(words[0]), "an identifier that is not three characters", line);
  RequireOf(words[1] == "FT", "no FT", line);
  const auto valid = words[2];
  RequireOf(valid.size() == 6 && IsDigits(valid), "a valid period that is not ddhhhh", line);
  const int day = TwoDigits(valid);
  RequireOf(day >= 1 && day <= 31 && TwoDigits(valid.substr(2)) <= 24 && TwoDigits(valid.substr(4)) <= 24,
            "an impossible valid period", line);
  for (std::size_t k = 3; k < words.size(); ++k) {
    const auto word = words[k];
    if (word.size() == 3 && word[2] == 'Z' && IsDigits(word.substr(0, 2))) {
      RequireOf(TwoDigits(word) <= 24, "an impossible change hour", line);
    }
  }
  RequireOf(line.back() == '.', "the last period does not end with \".\"", line);
}

// ABC followed by nothing, or a space and digits, signs and spaces.
void CheckWindsRow(std::string_view line) {
  RequireOf(line.size() >= 3 && IsIdentifier(line.substr(0, 3)), "a winds row without its identifier", line);
  RequireOf(line.size() == 3 || line[3] == ' ', "a winds row's identifier is not three characters", line);
  for (const char c : line.substr(3)) {
    RequireOf(c == ' ' || c == '+' || c == '-' || IsDigit(c), "a winds row of more than groups", line);
  }
}

struct Counts {
  std::size_t observations = 0, forecasts = 0, rows = 0;
  bool table = false;
};

// Observations, then forecasts, then one table; the shape of each line.
Counts CheckSections(const std::vector<std::string>& lines) {
  enum class Section { kObservations, kForecasts, kTable } section = Section::kObservations;
  Counts counts;
  std::set<std::string> observed, forecast;
  for (const auto& line : lines) {
    if (section == Section::kTable) {
      CheckWindsRow(line);
      ++counts.rows;
      continue;
    }
    if (line.starts_with("FT  3000")) {
      section = Section::kTable;
      counts.table = true;
      continue;
    }
    const std::string_view type = line.size() >= 6 ? std::string_view(line).substr(4, 2) : "";
    if (type == "SA" || type == "RS") {
      RequireOf(section == Section::kObservations, "an observation after a forecast", line);
      CheckObservationLine(line);
      Require(observed.insert(line.substr(0, 3)).second, "two observations of " + line.substr(0, 3));
      ++counts.observations;
    } else if (type == "FT") {
      section = Section::kForecasts;
      CheckForecastLine(line);
      Require(forecast.insert(line.substr(0, 3)).second, "two forecasts of " + line.substr(0, 3));
      ++counts.forecasts;
    } else {
      Finding("a line of no kind: " + line);
    }
  }
  Require(counts.observations <= kMostObservations, "more than 100 observations");
  return counts;
}

// The standard error: lines of the program, the summary of -v among them,
// "no report to write" last exactly when nothing was written.
void CheckMessages(std::string_view error, int status, bool empty, const Counts& counts) {
  Require(error.empty() || error.back() == '\n', "standard error ends inside a line");
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < error.size()) {
    const auto end = error.find('\n', start);
    lines.push_back(error.substr(start, end - start));
    start = end + 1;
  }
  std::size_t summaries = 0, others = 0;
  for (const auto line : lines) {
    RequireOf(line.starts_with(kPrefix), "a message without the program's name", line);
    for (const char c : line) RequireOf(!IsControl(c), "a control character in a message", line);
    int observations = -1, forecasts = -1, rows = -1, replaced = -1, skipped = -1, end = -1;
    const std::string text(line.substr(kPrefix.size()));
    if (std::sscanf(text.c_str(),
                    "%d observations, %d forecasts and %d winds rows written; %d reports replaced by a "
                    "later one; %d lines of no report passed over%n",
                    &observations, &forecasts, &rows, &replaced, &skipped, &end) == 5 &&
        end == static_cast<int>(text.size())) {
      ++summaries;
      Require(static_cast<std::size_t>(observations) == counts.observations &&
                  static_cast<std::size_t>(forecasts) == counts.forecasts &&
                  static_cast<std::size_t>(rows) == counts.rows,
              "the summary does not count the capture: " + text);
      continue;
    }
    ++others;
  }
  Require(summaries == 1, "not one summary");
  const bool nothing = !lines.empty() && lines.back() == "xavcis-import: no report to write";
  Require(nothing == empty, "\"no report to write\" but for an empty capture");
  Require((status == import::exit_status::kNothing) == empty, "status 3 but for an empty capture");
  Require(status == import::exit_status::kWritten || status == import::exit_status::kLeftOut ||
              status == import::exit_status::kNothing,
          "exit status " + std::to_string(status));
  if (status == import::exit_status::kLeftOut) Require(others > 0, "status 1 without a message");
}

bool IsCoverWord(std::string_view identifier) {
  return identifier == "BKN" || identifier == "SCT" || identifier == "OVC";
}

// What the pre-decoder stores of the capture: the headings once each, an
// observation (a special one as SA), a forecast, and each winds row as
// identifier + " FD " + its groups; the table header itself is not kept.
std::vector<std::string> ExpectedEntries(const std::vector<std::string>& lines) {
  std::vector<std::string> entries;
  bool observations = false, forecasts = false, table = false;
  const auto heading = [&](const ReportKind& kind, bool& done) {
    if (!done) entries.push_back(std::string(kind.heading) + "\r\n");
    done = true;
  };
  for (std::string line : lines) {
    if (table) {
      entries.push_back(line.substr(0, 3) + " FD " + (line.size() > 4 ? line.substr(4) : "") + "\r\n");
    } else if (line.starts_with("FT  3000")) {
      heading(ReportKindOf("FD"), table);
    } else if (line.substr(4, 2) == "FT") {
      heading(ReportKindOf("FT"), forecasts);
      entries.push_back(line + "\r\n");
    } else {
      heading(ReportKindOf("SA"), observations);
      SetReportType(line, "SA");
      entries.push_back(line + "\r\n");
    }
  }
  return entries;
}

void CheckConversion(const std::vector<std::string>& lines) {
  static PosixFileSystem files;  // never reached: reading the capture touches no file
  StillClock clock;
  SeededRandom random;
  KeepingView view;
  ConversionContext context({files, clock, random, view}, "CAPTURE.LOG", {"2", "1"});
  LinesInMemory capture(lines);
  const auto expected = ExpectedEntries(lines);
  try {
    ReadCapture(context, capture);
  } catch (const LineLimitReached&) {
    // Forecasts and winds rows have no limit of their own: a capture of
    // more lines than the table holds is stored up to its limit.
    Require(expected.size() > static_cast<std::size_t>(kLineTableCapacity), "the line limit too soon");
  } catch (const Failure& failure) {
    Finding(std::string("pre-decoding failed: ") + failure.what());
  }
  const auto& entries = context.lines.entries();
  Require(entries.size() <= expected.size(), "the pre-decoder stored more than the capture's lines");
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (entries[k].text != expected[k]) {
      Finding("the pre-decoder stored \"" + entries[k].text + "\" for \"" + expected[k] + "\"");
    }
  }
  Require(entries.size() == std::min(expected.size(), static_cast<std::size_t>(kLineTableCapacity)),
          "the pre-decoder did not store every line: \"" +
              (entries.size() < expected.size() ? expected[entries.size()] : std::string()) + "\"");

  for (const auto& entry : entries) {
    const StoredLine stored(entry.text);
    const ReportKind* kind = FindReportKind(stored.type());
    if (kind == nullptr || kind->type == "FD" || IsCoverWord(stored.station())) continue;
    KeepingDecoderServices services;
    DecodeReport(services, *kind, entry.text);
    RequireOf(services.failures.empty(), "the decoder failed", entry.text);
  }
}

}  // namespace
}  // namespace xav::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace xav;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out, err;
  const int status = import::RunImport({"-v"}, in, out, err);
  const std::string capture = out.str();

  const auto lines = fuzz::CaptureLines(capture);
  const auto counts = fuzz::CheckSections(lines);
  fuzz::CheckMessages(err.str(), status, capture.empty(), counts);
  fuzz::CheckConversion(lines);
  return 0;
}
