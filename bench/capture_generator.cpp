// The captures follow the session of a real user: dialling and logging on,
// the aviation-weather menu, one request per report kind, logging off. The
// chatter is there because the pre-decoder has to look at it and drop it.
#include "bench/capture_generator.h"

#include <functional>
#include <stdexcept>
#include <vector>

#include "bench/report_lines.h"
#include "convert/context.h"
#include "convert/conversion_driver.h"
#include "decoders/report_kinds.h"
#include "decoders/stored_line.h"
#include "platform/posix_file_system.h"
#include "platform/seeded_random.h"
#include "tests/doubles/fixed_clock.h"
#include "tests/doubles/recording_view.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav::bench {
namespace {

constexpr long kReportLineBudget = 4000;          // non-empty lines the station-file pass holds
constexpr long kReportHeaderLines = 7;            // non-empty lines of 1_XAV.DAT's header
constexpr int kObservationsOfWorstStation = 100;  // the station list's capacity
// A forecast without layers: the decoder still writes its section heading,
// three writes for two report lines, the most writes a line of the report
// can be had for.
constexpr std::string_view kAmendedForecastBody = "FT 121212 AMD NO SIG WX 2510.";
// Menu chatter goes out in pieces of about this size.
constexpr std::size_t kChatterPiece = 1 << 20;
constexpr std::size_t kMegabyte = 1000 * 1000;

class Session {
 public:
  void Line(std::string_view text) {
    text_ += DosLine(text);
    lines_.emplace_back(text);
  }
  void LogOn() {
    Line("ATDT 5551234");
    Line("CONNECT 2400");
    Line("Host Name: CIS");
    Line("User ID: 71234,567");
    Line("Password:");
    Line("CompuServe Information Service");
    Line(" 13:58 EST Tuesday 22-Dec-26  Last access: 09:14 20-Dec-26");
    Line("One moment please...");
    Menu();
  }
  // The aviation-weather menu, which the service shows again whenever the
  // user asks for it.
  void Menu() {
    Line("AVIATION WEATHER");
    Line(" 1 Surface Observations (SA)");
    Line(" 2 Terminal Forecasts (FT)");
    Line(" 3 Winds Aloft Forecasts (FD)");
  }
  // The menu asked for again ("M"), as many times as it takes to fill
  // bytes, handed to out as the text grows. The page comes back with its
  // items indented, so that every line of it is of a kind the pre-decoder
  // drops (a kept line, repeated, would soon fill the line table): a
  // chatter word, a blank second character, the menu's title.
  void MenuChatter(std::size_t bytes, const std::function<void(std::string_view)>& out) {
    Flush(out);
    const std::size_t lines_before = lines_.size();
    Line("Enter choice !M");
    Line("One moment please...");
    Line("AVIATION WEATHER");
    Line("  1 Surface Observations (SA)");
    Line("  2 Terminal Forecasts (FT)");
    Line("  3 Winds Aloft Forecasts (FD)");
    const std::string page = std::move(text_);
    text_.clear();
    lines_.resize(lines_before);  // too many to keep
    std::string pages;
    while (pages.size() + page.size() <= kChatterPiece) pages += page;
    for (std::size_t written = 0; written < bytes; written += pages.size()) out(pages);
  }
  // The text so far goes to out; the session goes on from there.
  void Flush(const std::function<void(std::string_view)>& out) {
    out(text_);
    text_.clear();
  }
  void Request(int choice, const std::vector<std::string>& stations) {
    Line("Enter choice !" + std::to_string(choice));
    std::string prompt = "Enter station identifiers, separated by commas: ";
    for (std::size_t i = 0; i < stations.size(); ++i) {
      if (i > 0) prompt += ',';
      prompt += stations[i];
    }
    Line(prompt);
  }
  void LogOff() {
    Line("Enter choice !");
    Line("Off at 14:03 EST 22-Dec-26");
    Line("Connect time = 0:05");
    Line("NO CARRIER");
  }
  const std::string& text() const { return text_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::string text_;
  std::vector<std::string> lines_;
};

std::vector<std::string> Stations(int count) {
  std::vector<std::string> stations;
  for (int i = 0; i < count; ++i) stations.push_back(StationIdentifier(i));
  return stations;
}

std::string ObservationBody(int i, bool special) {
  if (special) return std::string(kSpecialObservationBody);
  return std::string(kObservationBodies[static_cast<std::size_t>(i) % kObservationBodies.size()]);
}

void Observations(Session& session, const std::vector<std::string>& stations, int special_every) {
  session.Request(1, stations);
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const bool special = special_every > 0 && (i + 1) % static_cast<std::size_t>(special_every) == 0;
    session.Line(ReportLine(stations[i], ObservationBody(static_cast<int>(i), special)));
  }
}

void Forecasts(Session& session, const std::vector<std::string>& stations) {
  session.Request(2, stations);
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const ForecastBody& body = kForecastBodies[i % kForecastBodies.size()];
    session.Line(ReportLine(stations[i], body.line));
    session.Line(body.continuation);
  }
}

// A winds table with a row for every station but those given the
// service's "not found" message.
void WindsTable(Session& session, const std::vector<std::string>& stations, std::size_t not_found) {
  session.Request(3, stations);
  session.Line(kWindsTableHeader);
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (i + not_found >= stations.size()) {
      session.Line("% Identifier " + stations[i] + " not found in the winds aloft forecast");
    } else {
      session.Line(ReportLine(stations[i], kWindsRowBodies[i % kWindsRowBodies.size()]));
    }
  }
}

// How many entries the conversion stores for these capture lines: the
// program's own reading step decides, plus the closing empty entry.
long StoredEntries(const std::vector<std::string>& lines) {
  PosixFileSystem files;
  test::FixedClock clock;
  SeededRandom random;
  test::RecordingView view;
  ConversionContext context({files, clock, random, view}, "CAPTURE.LOG", {});
  LinesInMemory capture(lines);
  ReadCapture(context, capture);
  return static_cast<long>(context.lines.entries().size()) + 1;
}

// The non-empty lines that decoding one stored line adds to 1_XAV.DAT.
class LineCounter final : public DecoderServices {
 public:
  void AppendReportLine(std::string_view text) override {
    std::size_t start = 0;
    while (start <= text.size()) {
      const auto end = text.find(kCrLf, start);
      const auto line = text.substr(start, end == std::string_view::npos ? end : end - start);
      if (!line.empty()) ++lines_;
      if (end == std::string_view::npos) break;
      start = end + kCrLf.size();
    }
  }
  std::string FormatUtcTime() override { return "1935"; }
  void ReportDecodingFailure(const ReportKind&, const Failure& failure) override {
    throw std::logic_error("a generated report fails to decode: " + failure.Detail());
  }
  long lines() const { return lines_; }

 private:
  long lines_ = 0;
};

long ReportLinesOf(std::string_view body) {
  std::string line = DosLine(ReportLine("ABC", body));
  // A special observation is decoded as the observation that the
  // pre-decoder makes of it.
  if (StoredLine(line).type() == "RS") SetReportType(line, ReportKindOf("SA").type);
  LineCounter counter;
  if (const ReportKind* kind = FindReportKind(StoredLine(line).type())) DecodeReport(counter, *kind, line);
  return counter.lines();
}

// A short session: an observation, a forecast and a winds row for each
// station, the last winds_missing rows replaced by the "not found" message.
std::string Short(int station_count, std::size_t winds_missing) {
  const auto stations = Stations(station_count);
  Session session;
  session.LogOn();
  Observations(session, stations, 0);
  Forecasts(session, stations);
  WindsTable(session, stations, winds_missing);
  session.LogOff();
  return session.text();
}

// The full capture's reports; chatter bytes of menus come first.
void Full(std::size_t chatter, const std::function<void(std::string_view)>& out) {
  const auto stations = Stations(100);
  Session session;
  session.LogOn();
  if (chatter > 0) session.MenuChatter(chatter, out);
  Observations(session, stations, 10);
  Forecasts(session, stations);
  WindsTable(session, stations, 0);
  session.LogOff();
  session.Flush(out);
}

void Chatter1G(const std::function<void(std::string_view)>& out) {
  Session session;
  session.LogOn();
  session.MenuChatter(1000 * kMegabyte, out);
  session.LogOff();
  session.Flush(out);
}

// One station, 100 observations (the decoding loop's outer bound), then
// forecasts of it up to the line table's last entry: one more stored line
// would stop the conversion before anything is decoded. Every line is the
// fullest its decoder knows, so each of the 100 passes over the table
// writes as many report lines as a capture can ask for.
std::string Worst() {
  const std::vector<std::string> station{StationIdentifier(0)};
  const auto build = [&](long forecasts) {
    Session session;
    session.LogOn();
    session.Request(1, station);
    for (int i = 0; i < kObservationsOfWorstStation; ++i) {
      session.Line(ReportLine(station[0], kFullestObservationBody));
    }
    session.Request(2, station);
    for (long i = 0; i < forecasts; ++i) session.Line(ReportLine(station[0], kFullestForecastBody));
    session.LogOff();
    return session;
  };
  const long forecasts = 1 + kLineTableCapacity - StoredEntries(build(1).lines());
  const Session session = build(forecasts);
  if (StoredEntries(session.lines()) != kLineTableCapacity) {
    throw std::logic_error("the worst capture does not fill the line table exactly");
  }
  return session.text();
}

// The full capture's stations and reports, then amended forecasts for the
// stations in turn while the decoded report stays within the 4000 lines
// that the station-file pass reads back.
std::string WorstComplete() {
  const auto stations = Stations(100);
  long report_lines = kReportHeaderLines;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    report_lines += ReportLinesOf(ObservationBody(static_cast<int>(i), (i + 1) % 10 == 0));
    report_lines += ReportLinesOf(kForecastBodies[i % kForecastBodies.size()].line);
    report_lines += ReportLinesOf("FD " + std::string(kWindsRowBodies[i % kWindsRowBodies.size()]));
  }
  const long amended = (kReportLineBudget - report_lines) / ReportLinesOf(kAmendedForecastBody);
  if (amended < 0) throw std::logic_error("the full capture alone exceeds the report budget");

  Session session;
  session.LogOn();
  Observations(session, stations, 10);
  Forecasts(session, stations);
  session.Request(2, stations);
  for (long i = 0; i < amended; ++i) {
    session.Line(ReportLine(stations[static_cast<std::size_t>(i) % stations.size()], kAmendedForecastBody));
  }
  WindsTable(session, stations, 0);
  session.LogOff();
  return session.text();
}

}  // namespace

std::optional<CaptureSize> ParseCaptureSize(std::string_view name) {
  if (name == "one") return CaptureSize::kOne;
  if (name == "typical") return CaptureSize::kTypical;
  if (name == "full") return CaptureSize::kFull;
  if (name == "worst") return CaptureSize::kWorst;
  if (name == "worst-complete") return CaptureSize::kWorstComplete;
  if (name == "chatter") return CaptureSize::kChatter;
  if (name == "chatter-1g") return CaptureSize::kChatter1G;
  return std::nullopt;
}

void WriteCapture(CaptureSize size, const std::function<void(std::string_view)>& out) {
  switch (size) {
    case CaptureSize::kOne: return out(Short(1, 0));
    case CaptureSize::kTypical: return out(Short(20, 1));
    case CaptureSize::kFull: return Full(0, out);
    case CaptureSize::kWorst: return out(Worst());
    case CaptureSize::kWorstComplete: return out(WorstComplete());
    case CaptureSize::kChatter: return Full(20 * kMegabyte, out);
    case CaptureSize::kChatter1G: return Chatter1G(out);
  }
  throw std::invalid_argument("capture size");
}

std::string GenerateCapture(CaptureSize size) {
  std::string capture;
  WriteCapture(size, [&](std::string_view piece) { capture += piece; });
  return capture;
}

}  // namespace xav::bench
