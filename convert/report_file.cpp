#include "convert/report_file.h"

#include <cstdio>

#include "convert/context.h"
#include "decoders/report_kinds.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {

void WriteReportHeader(ConversionContext& context) {
  FileSystem& files = context.files();
  // The old report is deleted, so that a read-only one is replaced too;
  // a link the user made is kept and written through, as a station
  // file's link is.
  if (files.FileExists(kReportFileName) && !files.IsLink(kReportFileName)) files.Delete(kReportFileName);
  auto report = files.OpenForWriting(kReportFileName);
  // The UTC time is taken first, the local time of day after it.
  const std::string utc = context.FormatUtcTime();
  const LocalTime local = context.clock().Now();
  DosText header;
  header.RuleLine(76)
      // The name may hold any byte but "/" and NUL; a CR or LF of it would
      // add lines to the report that the station-file pass reads as sections.
      .Line({"XAV - Temporary decoded report for: ", ControlsAsQuestionMarks(context.CaptureFileName())})
      .Line({"REQUESTED LOCAL TIME: ", TimeOfDayText(local), "    ", utc, " UTC"})
      .Line({"REPORT DATE: ", DateText(local)})
      .RuleLine(76)
      .Line(ReportKindOf("SA").heading)
      .Line(ReportKindOf("FT").heading)
      .Line();
  report->Write(header.text());
  report->Close();
}

void AppendReportLine(ConversionContext& context, std::string_view text) {
  AppendLineToFile(context.files(), kReportFileName, text);
  if (!text.empty()) context.AppendEcho(text);
}

std::string FormatUtcTime(Clock& clock, const Configuration& configuration) {
  const LocalTime now = clock.Now();
  int hour = now.hour + UtcOffsetHours(configuration);
  if (hour >= 24) hour -= 24;
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d", hour % 100, now.minute % 100);
  return text;
}

}  // namespace xav
