#pragma once
// 1_XAV.DAT, the decoded report: its header, the one line-writer of the
// decoders, the UTC clock text that the reports show, and the report of a
// decoder's failure. Together they are what the decoders get of the
// conversion around them.
#include <string>
#include <string_view>

#include "convert/configuration.h"
#include "convert/conversion_view.h"
#include "decoders/decoder_services.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace xav {

inline constexpr std::string_view kReportFileName = "1_XAV.DAT";

class ReportWriter final : public DecoderServices {
 public:
  ReportWriter(FileSystem& files, Clock& clock, ConversionView& view, const std::string& capture_file_name,
               const Configuration& configuration);

  // Deletes an old 1_XAV.DAT and writes the new file's eight header lines.
  void WriteReportHeader();

  // Appends text and CR LF to 1_XAV.DAT, opening and closing the file for
  // this one line, and echoes a non-empty text. Failures reach the caller.
  void AppendReportLine(std::string_view text) override;

  std::string FormatUtcTime() override;

  // Shows the kind's failure box and counts it. A failure that does not
  // say where it happened happened in decoding the capture line that
  // SetDecodedLine named last.
  void ReportDecodingFailure(const ReportKind& kind, const Failure& failure) override;
  void SetDecodedLine(long capture_line) { decoded_line_ = capture_line; }

  // How many decoder failure boxes this conversion showed.
  int decoder_failures() const { return decoder_failures_; }

 private:
  FileSystem& files_;
  Clock& clock_;
  ConversionView& view_;
  const std::string& capture_file_name_;
  const Configuration& configuration_;
  long decoded_line_ = 0;
  int decoder_failures_ = 0;
};

// The time of day in UTC as hhmm: only the hour moves, wrapping at 24.
std::string FormatUtcTime(Clock& clock, const Configuration& configuration);

}  // namespace xav
