#pragma once
// Decoder services that keep what a decoder hands over: every report text
// in order, and the failures it reported.
#include <ostream>
#include <string>
#include <vector>

#include "decoders/decoder_services.h"
#include "failure/failure.h"

namespace xav::test {

// A failure as a decoder reports it: its kind's box code and its number.
struct ReportedFailure {
  std::string code;
  int number = 0;

  bool operator==(const ReportedFailure&) const = default;
  friend void PrintTo(const ReportedFailure& failure, std::ostream* out) {
    *out << failure.code << " " << failure.number;
  }
};

class RecordingDecoderServices final : public DecoderServices {
 public:
  void AppendReportLine(std::string_view text) override {
    if (fail_after >= 0 && static_cast<long>(lines.size()) >= fail_after) {
      throw Failure(fail_number, "injected");
    }
    lines.emplace_back(text);
  }
  std::string FormatUtcTime() override { return utc_time; }
  void ReportDecodingFailure(const ReportKind& kind, const Failure& failure) override {
    failures.push_back({std::string(kind.failure_code), failure.number()});
  }

  std::vector<std::string> lines;
  std::vector<ReportedFailure> failures;
  std::string utc_time = "1432";
  long fail_after = -1;  // fail the write after this many lines
  int fail_number = 61;
};

}  // namespace xav::test
