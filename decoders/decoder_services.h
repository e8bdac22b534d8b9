#pragma once
// What a report decoder needs of the conversion around it.
#include <string>
#include <string_view>

#include "decoders/report_kind.h"
#include "failure/failure.h"

namespace xav {

class DecoderServices {
 public:
  virtual ~DecoderServices() = default;
  // Appends text and CR LF to 1_XAV.DAT and echoes a non-empty text. Its
  // failures are thrown as Failure and belong to the calling decoder.
  virtual void AppendReportLine(std::string_view text) = 0;
  // The time of day in UTC as hhmm.
  virtual std::string FormatUtcTime() = 0;
  // A decoding of this kind ended with the failure; what it wrote before
  // stays. The conversion shows the kind's failure box and goes on with
  // the next line.
  virtual void ReportDecodingFailure(const ReportKind& kind, const Failure& failure) = 0;
};

}  // namespace xav
