// PreDecodeLine over the lines of a typical session (log-on and menu
// chatter, observations, forecasts with their continuations, a winds
// table and a "not found" message), in lines per second; a run is a
// batch of 16 sessions.
#include <benchmark/benchmark.h>

#include <memory>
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

// Every session starts a conversion afresh, within the tables' room. The
// contexts are made with the timer stopped, a batch at a time, so that
// neither making them nor stopping the timer is what is measured.
constexpr int kSessionsPerBatch = 16;

void BM_PreDecodeLine(benchmark::State& state) {
  const std::vector<std::string> lines = SessionLines();
  PosixFileSystem files;
  StillClock clock;
  SeededRandom random;
  NullView view;
  std::vector<std::unique_ptr<ConversionContext>> contexts;
  std::string line;
  for (auto _ : state) {
    state.PauseTiming();
    contexts.clear();
    for (int i = 0; i < kSessionsPerBatch; ++i) {
      contexts.push_back(std::make_unique<ConversionContext>(ConversionServices{files, clock, random, view},
                                                             "CAPTURE.LOG", Configuration{}));
    }
    state.ResumeTiming();
    for (const auto& context : contexts) {
      for (const std::string& captured : lines) {
        line.assign(captured);
        context->pre_decoder.PreDecodeLine(line);
        benchmark::DoNotOptimize(line.data());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kSessionsPerBatch * static_cast<long>(lines.size()));
}

BENCHMARK(BM_PreDecodeLine);

}  // namespace
}  // namespace xav::bench
