// PreDecodeLine over the lines of a typical session (log-on and menu
// chatter, observations, forecasts with their continuations, a winds
// table and a "not found" message), and over pages of the menu, in lines
// per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bench/capture_generator.h"
#include "convert/context.h"
#include "convert/pre_decoder.h"
#include "platform/posix_file_system.h"
#include "platform/seeded_random.h"
#include "tests/doubles/fixed_clock.h"
#include "tests/doubles/recording_view.h"
#include "text/dos_text.h"

namespace xav::bench {
namespace {

std::vector<std::string> LinesOf(std::string_view capture) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < capture.size()) {
    const auto end = std::min(capture.find(kCrLf, start), capture.size());
    lines.emplace_back(capture.substr(start, end - start));
    start = end + kCrLf.size();
  }
  return lines;
}

std::vector<std::string> SessionLines() { return LinesOf(GenerateCapture(CaptureSize::kTypical)); }

void BM_PreDecodeLine(benchmark::State& state) {
  const std::vector<std::string> lines = SessionLines();
  PosixFileSystem files;
  test::FixedClock clock;
  SeededRandom random;
  test::RecordingView view;
  std::optional<ConversionContext> context;
  std::string kept;
  for (auto _ : state) {
    // Every session starts a conversion afresh, within the tables' room;
    // making the context is not what is measured.
    state.PauseTiming();
    context.emplace(ConversionServices{files, clock, random, view}, "CAPTURE.LOG", Configuration{});
    state.ResumeTiming();
    for (const std::string& captured : lines) {
      benchmark::DoNotOptimize(context->pre_decoder.PreDecodeLine(captured, kept));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}

// The menu pages of the chatter-heavy capture, which are all dropped: the
// pre-decoder's first look at a line, and nothing after it.
void BM_PreDecodeMenuChatter(benchmark::State& state) {
  const std::string capture = GenerateCapture(CaptureSize::kChatter);
  std::vector<std::string> lines = LinesOf(std::string_view(capture).substr(0, 64 * 1024));
  lines.erase(lines.begin(), lines.begin() + 12);  // the log-on, which keeps a few lines
  lines.pop_back();                                // cut short
  PosixFileSystem files;
  test::FixedClock clock;
  SeededRandom random;
  test::RecordingView view;
  ConversionContext context(ConversionServices{files, clock, random, view}, "CAPTURE.LOG", Configuration{});
  std::string kept;
  for (auto _ : state) {
    for (const std::string& captured : lines) {
      if (context.pre_decoder.PreDecodeLine(captured, kept)) state.SkipWithError("a chatter line was kept");
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}

BENCHMARK(BM_PreDecodeLine);
BENCHMARK(BM_PreDecodeMenuChatter);

}  // namespace
}  // namespace xav::bench
