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
//    the visibility word (a number of miles or M, and at most one weather
//    letter), and the tail ppp/TT/DD/ddss/aaa (ppp may be M), whose pressure
//    group is the first group of a space, three digits and "/";
//  - a forecast is one line "III FT ddhhhh" of at most twenty words before
//    its last piece, which is no sky word and ends with ".";
//  - a winds row has one space between groups of a winds form and none
//    after the last;
//  - the pre-decoder stores every line of the capture (within its line
//    table), the winds rows as rows of the table, and the decoders read
//    every observation and forecast without their failure box;
//  - what the decoders show of an observation is what its line means: the
//    visibility and the one weather word, a sky item for each layer, the
//    altimeter of the last group, the degrees Celsius of the least
//    Fahrenheit that gives them, the wind as written, calm as 00 knots; and
//    without a pressure group, the identifier only.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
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
#include "fuzz/decoder_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "importer/import_program.h"
#include "platform/posix_file_system.h"
#include "platform/seeded_random.h"
#include "tests/doubles/fixed_clock.h"
#include "tests/doubles/recording_view.h"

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
  if (field == "0000") return false;  // the decoder shows it as 01 knots: calm is 3600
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
  RequireOf(
      words[2].size() == 4 && IsDigits(words[2]) && TwoDigits(words[2]) <= 23 && TwoDigits(words[2].substr(2)) <= 59,
      "an impossible observation time", line);
  // The head ends with the visibility word: 1 to 10 miles or M, and at
  // most one weather letter the decoder knows.
  const auto visibility = words[words.size() - 2];
  std::string_view miles = visibility;
  if (!miles.empty() && miles.back() >= 'A' && miles.back() <= 'Z' && miles != "M") miles.remove_suffix(1);
  RequireOf(
      miles == "M" || (IsDigits(miles) && std::stoi(std::string(miles)) >= 1 && std::stoi(std::string(miles)) <= 10),
      "the head does not end with the visibility", line);
  RequireOf(visibility.size() - miles.size() <= 1 &&
                (visibility.size() == miles.size() ||
                 std::string_view("ADFHRLST").find(visibility.back()) != std::string_view::npos),
            "a visibility word with a letter the decoder does not know", line);

  const auto tail = words.back();
  const auto fields = Split(tail, '/');
  RequireOf(fields.size() == 5, "a tail without its five fields", line);
  const bool has_pressure = fields[0] != "M";
  RequireOf(!has_pressure || (fields[0].size() == 3 && IsDigits(fields[0])), "a pressure that is neither ppp nor M",
            line);
  RequireOf(IsOldTemperature(fields[1]) && IsOldTemperature(fields[2]), "a temperature or dew point of another form",
            line);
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
  RequireOf(line.back() == '.', "the line does not end with \".\"", line);
  // The decoder reads twenty words and never the last piece: that piece is
  // no sky word.
  RequireOf(words.size() - 1 <= 20, "more than twenty words before the last piece", line);
  const auto last = words.back().substr(0, words.back().size() - 1);
  RequireOf(last != "SCT" && last != "BKN" && last != "OVC" && last.find("CLR") == std::string_view::npos,
            "a sky word as the last piece", line);
}

// ABC followed by nothing, or by blanks and groups of a winds form, one
// space between groups and none after the last.
void CheckWindsRow(std::string_view line) {
  RequireOf(line.size() >= 3 && IsIdentifier(line.substr(0, 3)), "a winds row without its identifier", line);
  RequireOf(line.size() == 3 || line[3] == ' ', "a winds row's identifier is not three characters", line);
  RequireOf(line.size() == 3 || line.back() != ' ', "a space after a winds row's last group", line);
  const auto first = line.find_first_not_of(' ', 3);
  if (first == std::string_view::npos) return;
  for (const auto group : Split(line.substr(first), ' ')) {
    const bool form = (group.size() == 4 && IsDigits(group)) || (group.size() == 6 && IsDigits(group)) ||
                      (group.size() == 7 && IsDigits(group.substr(0, 4)) && (group[4] == '+' || group[4] == '-') &&
                       IsDigits(group.substr(5)));
    RequireOf(form, "a winds group of no form, or two spaces between groups", line);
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

struct Summary {
  std::string observations, forecasts, rows;
};

// "N observation(s), N forecast(s) and N winds row(s) written; ..."
std::optional<Summary> SummaryCounts(const std::string& text) {
  static const std::regex kSummary(
      "([0-9,]+) observations?, ([0-9,]+) forecasts? and ([0-9,]+) winds rows? written; [0-9,]+ reports? "
      "replaced by a later one; [0-9,]+ left out; [0-9,]+ lines? of no report passed over");
  std::smatch match;
  if (!std::regex_match(text, match, kSummary)) return std::nullopt;
  return Summary{match[1], match[2], match[3]};
}

std::size_t RemovedThousands(std::string number) {
  std::erase(number, ',');
  return static_cast<std::size_t>(std::stoul(number));
}

// The standard error: lines of the program, the summary last,
// "no report to write" last exactly when nothing was written.
void CheckMessages(std::string_view error, int status, bool empty, const Counts& counts) {
  Require(error.empty() || error.back() == '\n', "standard error ends inside a line");
  for (const char c : error) Require(!IsControl(c) || c == '\n', "a control character in a message");
  if (status == import::exit_status::kUsage) {
    // A usage error (an --ident file that cannot be read): nothing written.
    Require(empty, "a capture after a usage error");
    return;
  }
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
    const std::string text(line.substr(kPrefix.size()));
    if (const auto counts_read = SummaryCounts(text)) {
      ++summaries;
      Require(RemovedThousands(counts_read->observations) == counts.observations &&
                  RemovedThousands(counts_read->forecasts) == counts.forecasts &&
                  RemovedThousands(counts_read->rows) == counts.rows,
              "the summary does not count the capture: " + text);
      Require(line == lines.back(), "the summary is not the last line");
      continue;
    }
    ++others;
  }
  Require(summaries == (empty ? 0u : 1u), "not one summary of a capture written");
  const bool nothing = !lines.empty() && lines.back() == "xavcis-import: no report to write";
  Require(nothing == empty, "\"no report to write\" but for an empty capture");
  Require((status == import::exit_status::kNothing) == empty, "status 3 but for an empty capture");
  Require(status == import::exit_status::kWritten || status == import::exit_status::kLeftOut ||
              status == import::exit_status::kNothing,
          "exit status " + std::to_string(status));
  if (status == import::exit_status::kLeftOut) Require(others > 0, "status 1 without a message");
}

bool ReadsAsSky(std::string_view word) {
  return word == "BKN" || word == "SCT" || word == "OVC" || word == "-SCT" || word == "-BKN" || word == "-OVC" ||
         word.find("CLR") != std::string_view::npos;
}

std::string_view WeatherWordOf(char letter) {
  switch (letter) {
    case 'A': return "HAIL";
    case 'D': return "DUST";
    case 'F': return "FOG";
    case 'H': return "HAZE";
    case 'R': return "RAIN";
    case 'L': return "DRIZZLE";
    case 'S': return "SNOW";
    case 'T': return "THUNDERSTORMS";
    default: return "";
  }
}

std::string_view ItemStarting(const std::vector<std::string>& items, std::string_view start) {
  for (const auto& item : items) {
    if (item.starts_with(start)) return item;
  }
  return {};
}

// What the observation decoder shows of a line is what the line means.
void CheckObservationShown(const std::string& entry, const std::vector<std::string>& items) {
  const std::string line = entry.substr(0, entry.size() - 2);
  const auto words = Words(line);
  const auto fields = Split(words.back(), '/');
  if (fields[0] == "M") {
    RequireOf(items.size() == 3, "items besides the heading without a pressure group", line);
    return;
  }
  // The visibility and the one weather word.
  const auto visibility = words[words.size() - 2];
  const char letter = visibility.back() >= 'A' && visibility.back() <= 'Z' && visibility != "M" ? visibility.back() : 0;
  std::string miles(letter ? visibility.substr(0, visibility.size() - 1) : visibility);
  if (miles == "M" || miles.empty()) miles = "1";
  RequireOf(
      items.size() > 3 && items[3] == "VISIBILITY " + miles + " MILES " + std::string(WeatherWordOf(letter)) + "\r\n",
      "the visibility shown is not the line's", line);
  // One sky item for each cover word and each CLR.
  std::size_t layers = 0, shown = 0;
  for (std::size_t k = 3; k + 2 < words.size(); ++k) layers += ReadsAsSky(words[k]) ? 1 : 0;
  for (const auto& item : items) shown += item.find(" FT ") != std::string::npos || item == "CLEAR \r\n" ? 1 : 0;
  RequireOf(shown == layers, "not one sky item for each layer", line);
  // The altimeter of the last group, but at the ends of what can be shown.
  const auto altimeter = ItemStarting(items, "SEA-LEVEL PRESSURE ");
  const auto inches = altimeter.substr(altimeter.find("ALTIMETER SETTING ") + 18, 5);
  if (fields[4] != "MMM" && fields[0] != "550" && fields[0] != "551") {
    RequireOf(std::string(inches.substr(1, 1)) + std::string(inches.substr(3, 2)) == fields[4],
              "the altimeter shown is not the report's", line);
  }
  // The least whole Fahrenheit of the degrees Celsius shown.
  for (const auto& [label, field] : {std::pair{"TEMPERATURE ", fields[1]}, std::pair{"DEW POINT ", fields[2]}}) {
    if (field == "M") continue;
    const int fahrenheit = std::stoi(std::string(field));
    const int celsius = static_cast<int>(std::floor((fahrenheit - 32) * 5 / 9.0));
    RequireOf(ItemStarting(items, label) ==
                  std::string(label) + std::string(field) + " DEG F (" + std::to_string(celsius) + ") C\r\n",
              "a temperature shown is not the line's", line);
    RequireOf(std::floor((fahrenheit - 33) * 5 / 9.0) < celsius, "a Fahrenheit that is not the least", line);
  }
  // The wind as written, calm at 00 knots.
  const auto wind = fields[3];
  if (wind != "M") {
    const auto item = ItemStarting(items, "WIND FROM ");
    RequireOf(item.starts_with("WIND FROM " + std::string(wind.substr(0, 2)) + "0 DEGREES AT " +
                               std::string(wind.substr(2, 2)) + " KNOTS "),
              "the wind shown is not the line's", line);
  }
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
  test::FixedClock clock;
  SeededRandom random;
  test::RecordingView view;
  ConversionContext context({files, clock, random, view}, "CAPTURE.LOG", {"2", "1"});
  LinesInMemory capture(lines);
  const auto expected = ExpectedEntries(lines);
  try {
    ReadCapture(context, capture);
  } catch (const LineLimitReached&) {
    Finding("the converter's line limit: the importer writes no more than it holds");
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

  // Every line decoded as the converter decodes it: the stations observed,
  // each with its stored lines; the report's non-empty lines within 4000.
  std::set<std::string> observed;
  for (const auto& entry : entries) {
    const StoredLine stored(entry.text);
    if (stored.type() == "SA") observed.insert(std::string(stored.station()));
  }
  std::size_t report_lines = 7;
  for (const auto& entry : entries) {
    const StoredLine stored(entry.text);
    const ReportKind* kind = FindReportKind(stored.type());
    if (kind == nullptr) continue;
    // A winds row of such a station is never decoded: no observation has it.
    RequireOf(kind->type == "FD" || !ReadsAsSky(stored.station()), "an identifier that reads as sky", entry.text);
    RequireOf(observed.contains(std::string(stored.station())) || kind->type == "FD",
              "a forecast of a station without an observation", entry.text);
    test::RecordingDecoderServices services;
    DecodeReport(services, *kind, entry.text);
    RequireOf(services.failures.empty(), "the decoder failed", entry.text);
    if (kind->type == "SA") CheckObservationShown(entry.text, services.lines);
    if (!observed.contains(std::string(stored.station()))) continue;
    for (const auto& text : services.lines) {
      for (const auto part : Split(text, '\n')) report_lines += part.empty() || part == "\r" ? 0 : 1;
    }
  }
  Require(report_lines <= 4000, "more than 4000 lines of the converter's report: " + std::to_string(report_lines));
}

// An input that starts "#!" names a file and an --ident file: "#!NAME\n",
// the --ident file's text, "\n#!\n", then the reports, written to a file of
// that name (a "/" or NUL in it made "_").
struct Arguments {
  std::vector<std::string> arguments{"-v"};
  std::string standard_input;
};

Arguments ArgumentsOf(std::string_view input) {
  Arguments made;
  if (!input.starts_with("#!")) {
    made.standard_input = std::string(input);
    return made;
  }
  const auto name_end = input.find('\n');
  const auto ident_end = input.find("\n#!\n", name_end == std::string_view::npos ? input.size() : name_end);
  if (name_end == std::string_view::npos || ident_end == std::string_view::npos) {
    made.standard_input = std::string(input);
    return made;
  }
  std::string name(input.substr(2, std::min<std::size_t>(name_end - 2, 200)));
  for (char& c : name) {
    if (c == '/' || c == '\0') c = '_';
  }
  if (name.empty() || name == "." || name == ".." || name == "ident" || name == "-" || name.starts_with('-')) {
    name = "x" + name;
  }
  EnterWorkDirectory();
  RemoveFilesExcept({});
  std::ofstream(name, std::ios::binary) << input.substr(ident_end + 4);
  std::ofstream("ident", std::ios::binary) << input.substr(name_end + 1, ident_end - name_end - 1);
  made.arguments = {"-v", "--ident", "ident", name};
  return made;
}

}  // namespace
}  // namespace xav::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace xav;
  const auto made = fuzz::ArgumentsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  std::istringstream in(made.standard_input);
  std::ostringstream out, err;
  const int status = import::RunImport(made.arguments, in, out, err);
  const std::string capture = out.str();

  const auto lines = fuzz::CaptureLines(capture);
  const auto counts = fuzz::CheckSections(lines);
  fuzz::CheckMessages(err.str(), status, capture.empty(), counts);
  fuzz::CheckConversion(lines);
  return 0;
}
