// A fetch of today's weather for 100 stations: their METARs and TAFs by
// name and the winds of their region, the requests built as the importer
// builds them and sent side by side by the libcurl fetcher, against a
// server that delays every answer (scripts/bench-fetch.sh starts it with
// 200 ms and names it in XAVCIS_BENCH_WEATHER_URL). Beside the whole fetch,
// each of its requests alone: the whole should take about as long as the
// slowest of them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "importer/weather_service.h"
#include "platform/http/curl_fetcher.h"

namespace {

using xav::import::Product;

// The first 100 stations of the genuine METAR fixture; the winds are those
// of the region their region code names (all given Iowa's, which the
// server answers like any other).
std::vector<xav::import::SelectedStation> HundredStations() {
  std::ifstream file(std::string(XAVCIS_SOURCE_DIR) + "/tests/importer/fixtures/awc-metars-2018-01-09.txt");
  std::vector<xav::import::SelectedStation> stations;
  for (std::string line; stations.size() < 100 && std::getline(file, line);) {
    const std::string icao = line.substr(0, 4);
    bool seen = false;
    for (const auto& s : stations) seen = seen || s.icao == icao;
    if (!seen && xav::import::IsStationIdentifier(icao)) stations.push_back({icao, 41.5, -93.6, "IA"});
  }
  return stations;
}

std::vector<xav::http::Request> TheFetch() {
  const char* url = std::getenv("XAVCIS_BENCH_WEATHER_URL");
  if (url == nullptr) throw std::runtime_error("XAVCIS_BENCH_WEATHER_URL names no server (scripts/bench-fetch.sh)");
  const auto base = xav::import::ResolveServiceBase(std::nullopt, url);
  if (!base.error.empty()) throw std::runtime_error(base.error);
  const auto stations = HundredStations();
  std::vector<std::string> names;
  for (const auto& s : stations) names.push_back(s.icao);

  std::vector<xav::http::Request> requests;
  for (const Product product : {Product::kObservations, Product::kForecasts}) {
    for (const auto& request : xav::import::RequestsByName(base.base, product, names)) {
      requests.push_back({request.url});
    }
  }
  requests.push_back({xav::import::PlanWinds(base.base, stations)->request.url});
  return requests;
}

xav::http::FetchSettings Settings() {
  auto made = xav::http::MakeFetchSettings(xav::import::ImportUserAgent(), "", {});
  return made.settings;
}

void Fetch(benchmark::State& state, const std::vector<xav::http::Request>& requests) {
  const auto settings = Settings();
  for (auto _ : state) {
    xav::http::CurlFetcher fetcher(settings);
    const auto results = fetcher.FetchAll(requests);
    for (const auto& result : results) {
      if (!result.ok) {
        state.SkipWithError(("a request failed: " + result.failure).c_str());
        return;
      }
    }
    benchmark::DoNotOptimize(results);
  }
  state.counters["requests"] = static_cast<double>(requests.size());
}

void BM_FetchHundredStations(benchmark::State& state) { Fetch(state, TheFetch()); }
BENCHMARK(BM_FetchHundredStations)->UseRealTime()->Unit(benchmark::kMillisecond);

// Request n of the whole fetch alone: 0 to 2 the METARs, 3 the TAFs, 4 the
// winds.
void BM_OneRequestAlone(benchmark::State& state) {
  const auto all = TheFetch();
  const auto n = static_cast<std::size_t>(state.range(0));
  if (n >= all.size()) {
    state.SkipWithError("the fetch has fewer requests");
    return;
  }
  Fetch(state, {all[n]});
}
BENCHMARK(BM_OneRequestAlone)->DenseRange(0, 4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
