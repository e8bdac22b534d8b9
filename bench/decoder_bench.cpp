// The three report decoders on realistic stored lines, with services that
// discard what they are given: the decoding work alone, in lines per
// second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/report_lines.h"
#include "decoders/report_kinds.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav::bench {
namespace {

class DiscardingServices final : public DecoderServices {
 public:
  void AppendReportLine(std::string_view text) override { bytes_ += text.size(); }
  std::string FormatUtcTime() override { return "1935"; }
  void ReportDecodingFailure(const ReportKind&, const Failure&) override { ++failures_; }
  std::size_t bytes() const { return bytes_; }
  int failures() const { return failures_; }

 private:
  std::size_t bytes_ = 0;
  int failures_ = 0;
};

// A line as the decoding loop hands it over: stored with CR LF.
std::string Stored(int station, std::string_view body) {
  return ReportLine(StationIdentifier(station), body) + std::string(kCrLf);
}

std::vector<std::string> ObservationLines() {
  std::vector<std::string> lines;
  int i = 0;
  for (const auto body : kObservationBodies) lines.push_back(Stored(i++, body));
  std::string special(kSpecialObservationBody);
  special.replace(0, 2, "SA");  // as the pre-decoder rewrites it
  lines.push_back(Stored(i, special));
  return lines;
}

std::vector<std::string> ForecastLines() {
  std::vector<std::string> lines;
  int i = 0;
  for (const auto& body : kForecastBodies) lines.push_back(Stored(i++, body.line));
  lines.push_back(Stored(i, kLayeredForecastBody));
  return lines;
}

std::vector<std::string> WindsLines() {
  std::vector<std::string> lines;
  int i = 0;
  for (const auto body : kWindsRowBodies) lines.push_back(Stored(i++, "FD " + std::string(body)));
  // A substitute row, as the pre-decoder makes for a station without one.
  lines.push_back(Stored(i, "FD 2712 3405+02 1120-16 3331-24 2208-32 1540-40 3617-48 2723-56 "));
  return lines;
}

void RunDecoder(benchmark::State& state, const ReportKind& kind, const std::vector<std::string>& lines) {
  DiscardingServices services;
  for (auto _ : state) {
    for (const std::string& line : lines) DecodeReport(services, kind, line);
  }
  benchmark::DoNotOptimize(services.bytes());
  if (services.failures() > 0) state.SkipWithError("a decoder reported a failure");
  state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}

void BM_DecodeSA(benchmark::State& state) { RunDecoder(state, ReportKindOf("SA"), ObservationLines()); }
void BM_DecodeTerminalForecast(benchmark::State& state) { RunDecoder(state, ReportKindOf("FT"), ForecastLines()); }
void BM_DecodeWindsAloft(benchmark::State& state) { RunDecoder(state, ReportKindOf("FD"), WindsLines()); }

BENCHMARK(BM_DecodeSA);
BENCHMARK(BM_DecodeTerminalForecast);
BENCHMARK(BM_DecodeWindsAloft);

}  // namespace
}  // namespace xav::bench
