#pragma once
// What the converter's decoders show of a line of the old form: each text
// they hand over, without its line end (an item of two lines stays one).
#include <string>
#include <string_view>
#include <vector>

#include "decoders/report_kinds.h"
#include "tests/support/recording_decoder_services.h"

namespace xav::test {

struct Decoded {
  std::vector<std::string> items;
  std::vector<ReportedFailure> failures;
};

inline Decoded DecodedAs(const ReportKind& kind, std::string_view line) {
  RecordingDecoderServices services;
  DecodeReport(services, kind, std::string(line) + "\r\n");
  Decoded decoded;
  decoded.failures = services.failures;
  for (auto item : services.lines) {
    if (item.ends_with("\r\n")) item.resize(item.size() - 2);
    decoded.items.push_back(item);
  }
  return decoded;
}

}  // namespace xav::test
