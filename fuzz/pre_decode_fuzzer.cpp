// PreDecodeLine over a sequence of lines (the input cut at CR and LF, as
// the capture reader cuts it), storing what survives as the driver does,
// then DropRepeatedWinds. The line limit and a full StationList are the
// only ways out; the context's tables must keep their shape throughout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/context.h"
#include "convert/pre_decoder.h"
#include "failure/failure.h"
#include "fuzz/fuzz_support.h"
#include "platform/posix_file_system.h"
#include "platform/random_source.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/recording_view.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav::fuzz {
namespace {

std::size_t Occurrences(const ConversionContext& context, std::string_view entry) {
  std::size_t n = 0;
  for (const auto& stored : context.line_table) n += stored == entry;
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
  Require(static_cast<long>(context.line_table.size()) <= kLineTableCapacity, "LineTable overrun");
  Require(static_cast<long>(context.station_list.size()) <= kStationListCapacity,
          "StationList overrun");
  for (const auto& identifier : context.station_list) {
    Require(identifier.size() == 3, "a station identifier that is not three characters");
  }
  for (const auto& entry : context.line_table) {
    Require(entry.empty() || entry.ends_with(kCrLf), "a stored entry without CR LF");
  }
  Require(Occurrences(context, "SURFACE WEATHER OBSERVATIONS\r\n") <= 1 + in_capture.surface,
          "surface heading twice");
  Require(Occurrences(context, "TERMINAL FORECASTS\r\n") <= 1 + in_capture.forecast,
          "forecast heading twice");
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
  view.text.clear();
  ConversionContext context({files, clock, random, view}, "CAPTURE.LOG", {"2", "1"});

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::HeadingsInCapture in_capture;
  bool stopped = false;
  std::size_t start = 0;
  while (start < input.size() && !stopped) {
    auto end = input.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = input.size();
    std::string line(input.substr(start, end - start));
    start = end + 1;
    in_capture.surface += line == "SURFACE WEATHER OBSERVATIONS";
    in_capture.forecast += line == "TERMINAL FORECASTS";
    try {
      PreDecodeLine(context, line);
      if (!line.empty()) {
        context.current_line = line + std::string(kCrLf);
        context.StoreLine();
      }
    } catch (const LineLimitReached&) {
      stopped = true;
    } catch (const Failure& failure) {
      fuzz::Require(failure.number() == failure_number::kSubscriptOutOfRange &&
                        context.station_list.size() == static_cast<std::size_t>(kStationListCapacity),
                    std::string("unexpected failure: ") + failure.what());
      stopped = true;
    }
    fuzz::CheckShape(context, view, in_capture);
  }

  DropRepeatedWinds(context);
  std::string last;
  for (const auto& entry : context.line_table) {
    if (Mid(entry, 5, 2) != "FD") continue;
    fuzz::Require(Left(entry, 3) != last, "a repeated winds entry survived");
    last = std::string(Left(entry, 3));
  }
  fuzz::CheckShape(context, view, in_capture);
  return 0;
}
