#include "convert/report_file.h"

#include "decoders/decoding_failure.h"
#include "decoders/report_kinds.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {

ReportWriter::ReportWriter(FileSystem& files, Clock& clock, ConversionView& view, const std::string& capture_file_name,
                           const Configuration& configuration)
    : files_(files), clock_(clock), view_(view), capture_file_name_(capture_file_name), configuration_(configuration) {}

void ReportWriter::WriteReportHeader() {
  // The old report is deleted, so that a read-only one is replaced too;
  // a link the user made is kept and written through, as a station
  // file's link is.
  if (files_.FileExists(kReportFileName) && !files_.IsLink(kReportFileName)) files_.Delete(kReportFileName);
  auto report = files_.OpenForWriting(kReportFileName);
  // The UTC time is taken first, the local time of day after it.
  const std::string utc = FormatUtcTime();
  const LocalTime local = clock_.Now();
  DosText header;
  header
      .RuleLine(76)
      // The name may hold any byte but "/" and NUL; a CR or LF of it would
      // add lines to the report that the station-file pass reads as sections.
      .Line({"XAV - Temporary decoded report for: ", ControlsAsQuestionMarks(capture_file_name_)})
      .Line({"REQUESTED LOCAL TIME: ", TimeOfDayText(local), "    ", utc, " UTC"})
      .Line({"REPORT DATE: ", DateText(local)})
      .RuleLine(76)
      .Line(ReportKindOf("SA").heading)
      .Line(ReportKindOf("FT").heading)
      .Line();
  report->Write(header.text());
  report->Close();
}

void ReportWriter::AppendReportLine(std::string_view text) {
  files_.AppendLine(kReportFileName, text);
  if (!text.empty()) view_.LineEchoed(text);
}

std::string ReportWriter::FormatUtcTime() { return xav::FormatUtcTime(clock_, configuration_); }

void ReportWriter::ReportDecodingFailure(const ReportKind& kind, const Failure& failure) {
  Failure located = failure;
  located.Locate({"decode", capture_file_name_, decoded_line_});
  ++decoder_failures_;
  const std::string text = DecodingFailureText(kind, located.number(), capture_file_name_);
  view_.MessageShown({.title = kRecoverableErrorTitle, .text = text, .failure = &located});
}

std::string FormatUtcTime(Clock& clock, const Configuration& configuration) {
  const LocalTime now = clock.Now();
  int hour = now.hour + UtcOffsetHours(configuration);
  if (hour >= 24) hour -= 24;
  // Two digits each; the winds decoder and every station file ask for it.
  return {static_cast<char>('0' + hour / 10 % 10), static_cast<char>('0' + hour % 10),
          static_cast<char>('0' + now.minute / 10 % 10), static_cast<char>('0' + now.minute % 10)};
}

}  // namespace xav
