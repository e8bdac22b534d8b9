#include "convert/station_files.h"

#include <vector>

#include "convert/report_file.h"
#include "decoders/report_kinds.h"
#include "decoders/stored_line.h"
#include "failure/failure.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {
namespace {

constexpr long kFirstSearchedEntry = 7;  // entries 1..6 are the report's own header
constexpr int kSectionLimit = 4;

// The non-empty lines of 1_XAV.DAT, all in one text, each a view of it
// (so it is filled where it stays).
struct ReportLines {
  std::string text;
  std::vector<std::string_view> lines;
};

// The report's lines, and their listing in the text box.
void ReadReportLines(ConversionContext& context, ReportLines& report_lines) {
  // Room for all the lines there may be, made once: no copy as they come,
  // and no more memory touched than they take.
  std::vector<std::size_t> ends;  // where each line ends in the text
  ends.reserve(kReportLinesCapacity);
  std::string shown;  // one line of the listing, its buffer kept for the next
  auto report = context.services.files.OpenForReading(kReportFileName);
  // The lines as many at a time as the reader has them: a call for each
  // cost more than the rest of the reading.
  for (LinesAtHand at_hand = report->NextLines(); !at_hand.lines.empty(); at_hand = report->NextLines()) {
    for (const std::string_view line : at_hand.lines) {
      if (line.empty()) continue;
      if (static_cast<long>(ends.size()) >= kReportLinesCapacity) {
        throw Failure(failure_number::kSubscriptOutOfRange, "more than 4000 report lines",
                      {"read", std::string(kReportFileName)});
      }
      if (line.size() > kStringSpace - report_lines.text.size()) {
        throw Failure(failure_number::kOutOfStringSpace, "report lines beyond 64 MiB",
                      {"read", std::string(kReportFileName)});
      }
      report_lines.text += line;
      ends.push_back(report_lines.text.size());
      shown.assign(Left(line, 75)).append(kCrLf);
      context.services.view.ReportLineListed(shown);
    }
  }
  report->Close();
  report_lines.lines.reserve(ends.size());
  std::size_t begin = 0;
  for (const std::size_t end : ends) {
    report_lines.lines.push_back(std::string_view(report_lines.text).substr(begin, end - begin));
    begin = end;
  }
}

// A station file lives in the working directory: an identifier that would
// lead elsewhere, or that holds control characters, makes no file name.
void CheckPlainFileName(std::string_view identifier) {
  for (const char c : identifier) {
    if (c == '/' || c == '\\' || IsControlCharacter(c)) {
      throw Failure(failure_number::kBadFileName, "the station identifier makes no plain file name",
                    {"create", StationFileName(identifier)});
    }
  }
}

void WriteStationHeader(ConversionContext& context, const std::string& identifier) {
  const std::string name = StationFileName(identifier);
  CheckPlainFileName(identifier);
  const std::string utc = context.report.FormatUtcTime();
  const std::string date = DateText(context.services.clock.Now());
  DosText header;
  header.RuleLine(76)
      .Line({"XAV/", name, " - Terminal Report from CompuServe AVWX"})
      .Line("Only for use with Microsoft's Flight Simulator")
      .Line({"REQUESTED TIME: ", utc, " UTC"})
      .Line({"REPORT DATE: ", date})
      .Line({"AIRPORT: ", identifier})
      .RuleLine(76)
      .Line()
      .Line(ReportKindOf("FT").heading)
      .Line({identifier, " ", utc, " UTC"})
      .Line()
      .Line(ReportKindOf("SA").heading);
  auto file = context.services.files.OpenForWriting(name);
  file->Write(header.text());
  file->Close();
}

// A line of the report, from entry 7 on, that holds the heading of a
// report kind, or more than one, and the line after it, which begins with
// the station whose section it opens. The pass looks at every line for the headings once; the
// copying of each station goes from heading line to heading line, since
// the lines between them change nothing of its state.
struct HeadingLine {
  std::size_t index = 0;  // in the report, from 0
  int headings = 0;       // how many of the headings it holds
  StoredLine next;        // its section's identifier line
};

std::vector<HeadingLine> FindHeadingLines(const std::vector<std::string_view>& report) {
  std::vector<HeadingLine> found;
  for (std::size_t k = kFirstSearchedEntry - 1; k < report.size(); ++k) {
    int headings = 0;
    for (const ReportKind& kind : kReportKinds) headings += Contains(report[k], kind.heading) ? 1 : 0;
    if (headings == 0) continue;
    const std::string_view next = k + 1 < report.size() ? report[k + 1] : std::string_view{};
    found.push_back({k, headings, StoredLine(next)});
  }
  return found;
}

// A section of the station starts at a heading line whose next line begins
// with its identifier and runs to the next heading line; a heading line
// that opens another station's section ends it. Each heading of a line
// counts as a section, and the heading line that opens a fourth is still
// copied, with nothing after it.
void CopySections(ConversionContext& context, const std::vector<std::string_view>& report,
                  const std::vector<HeadingLine>& headings, const std::string& identifier) {
  const std::string name = StationFileName(identifier);
  std::string echo;  // one echoed line, its buffer kept for the next
  int section_count = 0;
  for (std::size_t h = 0; h < headings.size(); ++h) {
    if (!headings[h].next.IsOfStation(identifier)) continue;  // not in a section of the station
    section_count += headings[h].headings;
    const std::size_t end = h + 1 < headings.size() ? headings[h + 1].index : report.size();
    for (std::size_t k = headings[h].index; k < end; ++k) {
      context.services.files.AppendLine(name, report[k]);
      if (section_count >= kSectionLimit) return;
      echo.assign(report[k]).append(kCrLf);
      context.services.view.LineEchoed(echo);
    }
  }
}

}  // namespace

std::string StationFileName(std::string_view identifier) { return std::string(identifier) + "-MET.DAT"; }

void UpdateStationFiles(ConversionContext& context) {
  ConversionView& view = context.services.view;
  view.StepStarted(ConversionStep::kScanning);
  view.TextReplaced(
      DosText().RuleLine(46).Line("LAST PASS - Updating MET files. Please wait... ").RuleLine(46).Line().text());

  ReportLines report_lines;
  ReadReportLines(context, report_lines);
  const std::vector<std::string_view>& report = report_lines.lines;

  view.StepStarted(ConversionStep::kUpdating);
  // Every station file gets its header before any section is copied.
  for (const std::string& identifier : context.stations.identifiers()) WriteStationHeader(context, identifier);

  view.TextReplaced({});
  const std::vector<HeadingLine> headings = FindHeadingLines(report);
  for (const std::string& identifier : context.stations.identifiers()) {
    CopySections(context, report, headings, identifier);
  }
}

}  // namespace xav
