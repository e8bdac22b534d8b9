#include "convert/report_file.h"

#include <cstdio>

#include "convert/context.h"
#include "text/text_rules.h"

namespace xav {

void WriteReportHeader(ConversionContext& context) {
  FileSystem& files = context.files();
  // The old report is deleted, so that a read-only one is replaced too;
  // a link the user made is kept and written through, as a station
  // file's link is.
  if (files.FileExists(kReportFileName) && !files.IsLink(kReportFileName)) files.Delete(kReportFileName);
  auto report = files.OpenForWriting(kReportFileName);
  const std::string rule(76, '-');
  // The UTC time is taken first, the local time of day after it.
  const std::string utc = context.FormatUtcTime();
  const LocalTime local = context.clock().Now();
  const std::string local_time = TimeOfDayText(local);
  const std::string date = DateText(local);
  std::string header;
  header += rule + "\r\n";
  // The name may hold any byte but "/" and NUL; a CR or LF of it would
  // add lines to the report that the station-file pass reads as sections.
  header += "XAV - Temporary decoded report for: " + ControlsAsQuestionMarks(context.CaptureFileName()) +
            "\r\n";
  header += "REQUESTED LOCAL TIME: " + local_time + "    " + utc + " UTC\r\n";
  header += "REPORT DATE: " + date + "\r\n";
  header += rule + "\r\n";
  header += "SURFACE WEATHER OBSERVATIONS\r\n";
  header += "TERMINAL FORECASTS\r\n";
  header += "\r\n";
  report->Write(header);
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
