#pragma once
// Decoder services that keep what a decoder hands over: every report text
// in order, and the message boxes it showed.
#include <string>
#include <vector>

#include "decoders/decoder_services.h"
#include "failure/failure.h"

namespace xav::test {

struct RecordedBox {
  std::string title;
  std::string text;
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
  const std::string& CaptureFileName() const override { return capture; }
  void ShowMessageBox(std::string_view title, std::string_view text) override {
    boxes.push_back({std::string(title), std::string(text)});
  }

  std::vector<std::string> lines;
  std::vector<RecordedBox> boxes;
  std::string utc_time = "1432";
  std::string capture = "CAPTURE.LOG";
  long fail_after = -1;  // fail the write after this many lines
  int fail_number = 61;
};

}  // namespace xav::test
