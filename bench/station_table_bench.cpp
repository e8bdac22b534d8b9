// The station table's lookups, as the importer makes them for every report
// and the station selection for a whole run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "importer/station_table.h"

namespace xav::import {
namespace {

// Every station of the table in turn, so that the searches go all over it.
void BM_FindStation(benchmark::State& state) {
  std::vector<std::string> icaos;
  for (const StationRecord& station : AllStations()) icaos.emplace_back(station.Icao());
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindStation(icaos[next]));
    next = next + 1 == icaos.size() ? 0 : next + 1;
  }
}
BENCHMARK(BM_FindStation);

void BM_FindStationByOldIdentifier(benchmark::State& state) {
  std::vector<std::string> old_identifiers;
  for (const StationRecord& station : AllStations()) old_identifiers.emplace_back(station.OldIdentifier());
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindStationByOldIdentifier(old_identifiers[next]));
    next = next + 1 == old_identifiers.size() ? 0 : next + 1;
  }
}
BENCHMARK(BM_FindStationByOldIdentifier);

// A --near selection: the distance to every station, sorted.
void BM_StationsWithin150Nm(benchmark::State& state) {
  const GeoPosition des_moines = FindStation("KDSM")->Position();
  for (auto _ : state) benchmark::DoNotOptimize(StationsWithin(des_moines, 150));
}
BENCHMARK(BM_StationsWithin150Nm);

}  // namespace
}  // namespace xav::import
