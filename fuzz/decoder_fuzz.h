#pragma once
// One report decoder on an arbitrary line followed by CR LF. The decoder
// must return (never throw), report at most one failure, and fail on its
// own only with "Illegal function call" (5). Run a second time with the
// report file failing after n of its lines, it must keep exactly those n
// lines and report the file's own failure number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "decoders/decoder_services.h"
#include "decoders/report_kinds.h"
#include "failure/failure.h"
#include "fuzz/fuzz_support.h"
#include "tests/doubles/recording_decoder_services.h"

namespace xav::fuzz {

inline void CheckFailures(const test::RecordingDecoderServices& services, const ReportKind& kind, int expected_number) {
  if (expected_number == 0) {
    Require(services.failures.empty(), "a failure reported without one");
    return;
  }
  Require(services.failures.size() == 1, "more than one failure for one line");
  Require(services.failures[0].code == kind.failure_code && services.failures[0].number == expected_number,
          "wrong code or number: " + services.failures[0].code + " " + std::to_string(services.failures[0].number));
}

inline int FuzzDecoder(const ReportKind& kind, const std::uint8_t* data, std::size_t size) {
  const std::string line = std::string(reinterpret_cast<const char*>(data), size) + "\r\n";

  test::RecordingDecoderServices clean;
  DecodeReport(clean, kind, line);
  Require(clean.lines.size() >= 3, "the section heading is missing");
  Require(clean.lines[0] == "\r\n", "a section starts with an empty text");
  Require(clean.lines[2] == std::string(line.substr(0, 3)) + "\r\n", "the third text is the identifier");
  const int own_number = clean.failures.empty() ? 0 : failure_number::kIllegalFunctionCall;
  CheckFailures(clean, kind, own_number);

  // A failing report file after n lines, n chosen by the input.
  const long n = static_cast<long>(size % (clean.lines.size() + 1));
  test::RecordingDecoderServices failing;
  failing.fail_after = n;
  failing.fail_number = failure_number::kDiskFull;
  DecodeReport(failing, kind, line);
  if (n < static_cast<long>(clean.lines.size())) {
    Require(failing.lines.size() == static_cast<std::size_t>(n), "lines written after the failure");
    for (long i = 0; i < n; ++i) {
      Require(failing.lines[static_cast<std::size_t>(i)] == clean.lines[static_cast<std::size_t>(i)],
              "the lines before the failure differ");
    }
    CheckFailures(failing, kind, failure_number::kDiskFull);
  } else {
    Require(failing.lines == clean.lines, "the decoder is not deterministic");
    CheckFailures(failing, kind, own_number);
  }
  return 0;
}

}  // namespace xav::fuzz
