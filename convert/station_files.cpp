#include "convert/station_files.h"

#include <cstdint>
#include <vector>

#include "convert/echo.h"
#include "convert/report_file.h"
#include "decoders/report_kinds.h"
#include "decoders/stored_line.h"
#include "failure/failure.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {
namespace {

// A report line is tested for the headings of the report kinds in the
// order of their table, which opens with these three.
static_assert(kReportKinds[0].heading == "TERMINAL FORECASTS" &&
                  kReportKinds[1].heading == "SURFACE WEATHER OBSERVATIONS" &&
                  kReportKinds[2].heading == "WINDS ALOFT",
              "the pass tests TERMINAL FORECASTS, SURFACE WEATHER OBSERVATIONS, WINDS ALOFT, in this order");
constexpr long kFirstSearchedEntry = 7;  // entries 1..6 are the report's own header
constexpr int kSectionLimit = 4;

// The non-empty lines of 1_XAV.DAT, and their listing in Text1.
std::vector<std::string> ReadReportLines(ConversionContext& context) {
  std::vector<std::string> lines;
  std::size_t text = 0;
  auto report = context.services.files.OpenForReading(kReportFileName);
  while (auto line = report->ReadLine()) {
    if (line->empty()) continue;
    if (static_cast<long>(lines.size()) >= kReportLinesCapacity) {
      throw Failure(failure_number::kSubscriptOutOfRange, "more than 4000 report lines",
                    {"read", std::string(kReportFileName)});
    }
    if (line->size() > kStringSpace - text) {
      throw Failure(failure_number::kOutOfStringSpace, "report lines beyond 64 MiB",
                    {"read", std::string(kReportFileName)});
    }
    text += line->size();
    context.services.view.AppendText(DosLine(Left(*line, 75)));
    lines.push_back(std::move(*line));
  }
  report->Close();
  return lines;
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

// Bit h is set when the line holds heading h anywhere. Worked out once per
// line: the copying looks at every line again for every station entry, and
// searching each line for the three headings each time was most of the
// pass's own work.
using HeadingMarks = std::vector<std::uint8_t>;
static_assert(kReportKinds.size() <= 8, "one bit of a mark per heading");

HeadingMarks MarkHeadings(const std::vector<std::string>& report) {
  HeadingMarks marks(report.size(), 0);
  for (std::size_t k = 0; k < report.size(); ++k) {
    for (std::size_t h = 0; h < kReportKinds.size(); ++h) {
      if (Contains(report[k], kReportKinds[h].heading)) marks[k] |= static_cast<std::uint8_t>(1u << h);
    }
  }
  return marks;
}

// A section of the station starts at a heading line whose next line begins
// with its identifier and runs to the next heading line. The heading that
// opens a fourth section is still copied, and nothing after it.
void CopySections(ConversionContext& context, const std::vector<std::string>& report,
                  const HeadingMarks& marks, const std::string& identifier) {
  const std::string name = StationFileName(identifier);
  const auto entry = [&](long k) -> std::string_view {
    return k >= 1 && k <= static_cast<long>(report.size()) ? report[static_cast<std::size_t>(k - 1)]
                                                           : std::string_view{};
  };
  bool in_station_section = false;
  int section_count = 0;
  for (long k = kFirstSearchedEntry; k <= static_cast<long>(report.size()); ++k) {
    const std::uint8_t held = marks[static_cast<std::size_t>(k - 1)];
    for (std::size_t h = 0; h < kReportKinds.size(); ++h) {
      if ((held & (1u << h)) == 0) continue;
      // The line after a heading is its section's identifier line, which
      // begins with the station as the decoded line did.
      if (StoredLine(entry(k + 1)).station() == identifier) {
        in_station_section = true;
        ++section_count;
      } else {
        in_station_section = false;
      }
    }
    if (!in_station_section) continue;
    AppendLineToFile(context.services.files, name, entry(k));
    if (section_count >= kSectionLimit) return;
    AppendEcho(context.services.view, DosLine(entry(k)));
  }
}

}  // namespace

std::string StationFileName(std::string_view identifier) {
  return std::string(identifier) + "-MET.DAT";
}

void UpdateStationFiles(ConversionContext& context) {
  ConversionView& view = context.services.view;
  view.SetStatusCaption("Scanning Array...");
  view.ClearText();
  view.AppendText(
      DosText().RuleLine(46).Line("LAST PASS - Updating MET files. Please wait... ").RuleLine(46).Line().text());

  const std::vector<std::string> report = ReadReportLines(context);

  view.SetStatusCaption("Updating MET Files...");
  // Every station file gets its header before any section is copied.
  for (const std::string& identifier : context.stations.identifiers()) WriteStationHeader(context, identifier);

  view.ClearText();
  const HeadingMarks marks = MarkHeadings(report);
  for (const std::string& identifier : context.stations.identifiers()) {
    CopySections(context, report, marks, identifier);
  }
}

}  // namespace xav
