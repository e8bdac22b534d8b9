// The importer on a day's worth of reports: 10,000 METARs and 1,000 TAFs
// (the genuine fixtures repeated), read, translated and assembled into a
// capture, all in memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "importer/capture_assembly.h"
#include "importer/report_reader.h"

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(XAVCIS_SOURCE_DIR) + "/tests/importer/fixtures/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// One report a line: METARs from the fixture, TAFs from the bulletins'
// reports joined back onto single lines.
std::string DaysReports() {
  std::istringstream metars(Fixture("awc-metars-2018-01-09.txt"));
  std::vector<std::string> metar_lines;
  for (std::string line; std::getline(metars, line);) metar_lines.push_back(line);
  xav::import::ReportReader reader;
  for (const char* name : {"pyiem-TAFJFK.txt", "pyiem-TAFDSM.txt", "pyiem-TAFHPN.txt", "pyiem-TAFGRR.txt",
                           "pyiem-TAFHKY.txt", "pyiem-TAF_collective.txt"}) {
    std::istringstream bulletin(Fixture(name));
    reader.Read(bulletin, name);
  }
  std::vector<std::string> taf_lines;
  for (const auto& report : reader.reports()) {
    taf_lines.push_back(report.text.starts_with("TAF") ? report.text : "TAF " + report.text);
  }
  std::string text;
  for (int k = 0; k < 10000; ++k) text += metar_lines[static_cast<std::size_t>(k) % metar_lines.size()] + "\n";
  for (int k = 0; k < 1000; ++k) text += taf_lines[static_cast<std::size_t>(k) % taf_lines.size()] + "\n";
  return text;
}

void BM_ImportTenThousandMetarsAndAThousandTafs(benchmark::State& state) {
  const std::string input = DaysReports();
  const xav::import::StationNames names;
  for (auto _ : state) {
    xav::import::ReportReader reader;
    std::istringstream stream(input);
    reader.Read(stream, "reports");
    auto assembly = xav::import::AssembleCapture(reader.reports(), reader.tables(), names);
    benchmark::DoNotOptimize(assembly.capture.data());
  }
  state.SetItemsProcessed(state.iterations() * 11000);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_ImportTenThousandMetarsAndAThousandTafs)->Unit(benchmark::kMillisecond);

}  // namespace
