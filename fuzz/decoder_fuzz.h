#pragma once
// One report decoder on an arbitrary line followed by CR LF. The decoder
// must return (never throw), show at most one box of its own code, and
// fail on its own only with "Illegal function call" (5). Run a second time
// with the report file failing after n of its lines, it must keep exactly
// those n lines and report the file's own failure number.
#include <cstddef>
#include <cstdint>
#include <string>

#include "decoders/decoding_failure.h"
#include "failure/failure.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/recording_decoder_services.h"

namespace xav::fuzz {

using Decoder = void (*)(DecoderServices&, const std::string&);

inline void CheckBoxes(const test::RecordingDecoderServices& services, std::string_view code,
                       int expected_number) {
  if (expected_number == 0) {
    Require(services.boxes.empty(), "a box without a failure");
    return;
  }
  Require(services.boxes.size() == 1, "more than one box for one line");
  Require(services.boxes[0].title == kRecoverableErrorTitle, "wrong box title");
  Require(BoxNumber(services.boxes[0].text, code) == expected_number,
          "wrong code or number in the box: " + services.boxes[0].text);
}

inline int FuzzDecoder(Decoder decode, std::string_view code, const std::uint8_t* data,
                       std::size_t size) {
  const std::string line = std::string(reinterpret_cast<const char*>(data), size) + "\r\n";

  test::RecordingDecoderServices clean;
  decode(clean, line);
  Require(clean.lines.size() >= 3, "the section heading is missing");
  Require(clean.lines[0] == "\r\n", "a section starts with an empty text");
  Require(clean.lines[2] == std::string(line.substr(0, 3)) + "\r\n",
          "the third text is the identifier");
  const int own_number = clean.boxes.empty() ? 0 : failure_number::kIllegalFunctionCall;
  CheckBoxes(clean, code, own_number);

  // A failing report file after n lines, n chosen by the input.
  const long n = static_cast<long>(size % (clean.lines.size() + 1));
  test::RecordingDecoderServices failing;
  failing.fail_after = n;
  failing.fail_number = failure_number::kDiskFull;
  decode(failing, line);
  if (n < static_cast<long>(clean.lines.size())) {
    Require(failing.lines.size() == static_cast<std::size_t>(n), "lines written after the failure");
    for (long i = 0; i < n; ++i) {
      Require(failing.lines[static_cast<std::size_t>(i)] == clean.lines[static_cast<std::size_t>(i)],
              "the lines before the failure differ");
    }
    CheckBoxes(failing, code, failure_number::kDiskFull);
  } else {
    Require(failing.lines == clean.lines, "the decoder is not deterministic");
    CheckBoxes(failing, code, own_number);
  }
  return 0;
}

}  // namespace xav::fuzz
