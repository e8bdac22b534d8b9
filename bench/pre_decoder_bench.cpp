// PreDecodeLine over the lines of a typical session (log-on and menu
// chatter, observations, forecasts with their continuations, a winds
// table and a "not found" message), in lines per second.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/capture_generator.h"
#include "bench/quiet_services.h"
#include "convert/context.h"
#include "convert/pre_decoder.h"
#include "platform/posix_file_system.h"
#include "platform/random_source.h"
#include "text/dos_text.h"

namespace xav::bench {
namespace {

std::vector<std::string> SessionLines() {
  const std::string capture = GenerateCapture(CaptureSize::kTypical);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < capture.size()) {
    const auto end = capture.find(kCrLf, start);
    lines.push_back(capture.substr(start, end - start));
    start = end + kCrLf.size();
  }
  return lines;
}

void BM_PreDecodeLine(benchmark::State& state) {
  const std::vector<std::string> lines = SessionLines();
  PosixFileSystem files;
  StillClock clock;
  SeededRandom random;
  NullView view;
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

BENCHMARK(BM_PreDecodeLine);

}  // namespace
}  // namespace xav::bench
