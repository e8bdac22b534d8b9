// The driver's reading step over a sequence of lines (the input cut at CR
// and LF, as the capture reader cuts it): PreDecodeLine and the storing of
// what survives, then DropRepeatedWinds. The line limit and a full
// StationList are the only ways out; the context's tables must keep their
// shape.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/text1_echo.h"
#include "convert/context.h"
#include "convert/conversion_driver.h"
#include "decoders/stored_line.h"
#include "failure/failure.h"
#include "fuzz/fuzz_support.h"
#include "platform/posix_file_system.h"
#include "platform/seeded_random.h"
#include "tests/doubles/fixed_clock.h"
#include "tests/doubles/recording_view.h"
#include "text/dos_text.h"

namespace xav::fuzz {
namespace {

std::size_t Occurrences(const ConversionContext& context, std::string_view entry) {
  std::size_t n = 0;
  for (const auto& stored : context.lines.entries()) n += stored.text == entry;
  return n;
}

// The pre-decoder stores each heading at most once; a capture line that
// reads the same is kept like any other line.
struct HeadingsInCapture {
  std::size_t surface = 0;
  std::size_t forecast = 0;
};

void CheckShape(const ConversionContext& context, const test::RecordingView& view,
                const HeadingsInCapture& in_capture) {
  Require(static_cast<long>(context.lines.entries().size()) <= kLineTableCapacity, "LineTable overrun");
  Require(static_cast<long>(context.stations.identifiers().size()) <= kStationListCapacity, "StationList overrun");
  for (const auto& identifier : context.stations.identifiers()) {
    Require(identifier.size() == 3, "a station identifier that is not three characters");
  }
  for (const auto& entry : context.lines.entries()) {
    Require(entry.text.empty() || entry.text.ends_with(kCrLf), "a stored entry without CR LF");
  }
  Require(Occurrences(context, "SURFACE WEATHER OBSERVATIONS\r\n") <= 1 + in_capture.surface, "surface heading twice");
  Require(Occurrences(context, "TERMINAL FORECASTS\r\n") <= 1 + in_capture.forecast, "forecast heading twice");
  Require(view.text.size() <= kEchoLimit, "Text1 was not cut back");
}

}  // namespace
}  // namespace xav::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace xav;
  static PosixFileSystem files;  // never reached: pre-decoding touches no file
  test::FixedClock clock;
  SeededRandom random;
  test::RecordingView view;
  ConversionContext context({files, clock, random, view}, "CAPTURE.LOG", {"2", "1"});

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::HeadingsInCapture in_capture;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < input.size()) {
    auto end = input.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = input.size();
    lines.emplace_back(input.substr(start, end - start));
    start = end + 1;
    in_capture.surface += lines.back() == "SURFACE WEATHER OBSERVATIONS";
    in_capture.forecast += lines.back() == "TERMINAL FORECASTS";
  }
  LinesInMemory capture(std::move(lines));
  try {
    ReadCapture(context, capture);
  } catch (const LineLimitReached&) {
  } catch (const Failure& failure) {
    fuzz::Require(failure.number() == failure_number::kSubscriptOutOfRange &&
                      context.stations.identifiers().size() == static_cast<std::size_t>(kStationListCapacity),
                  std::string("unexpected failure: ") + failure.what());
  }
  fuzz::CheckShape(context, view, in_capture);

  DropRepeatedWinds(context.lines);
  std::string last;
  for (const auto& entry : context.lines.entries()) {
    const StoredLine line(entry.text);
    if (line.type() != "FD") continue;
    fuzz::Require(line.station() != last, "a repeated winds entry survived");
    last = std::string(line.station());
  }
  fuzz::CheckShape(context, view, in_capture);
  return 0;
}
