#pragma once
// Chooses what goes into the capture and writes it: the latest observation
// and the latest forecast of each station, one winds table, at most 100
// stations, in the order observations, forecasts, winds table, each line
// ended by CR LF.
#include <string>
#include <vector>

#include "importer/report_reader.h"
#include "importer/station_names.h"

namespace xav::import {

struct CaptureAssembly {
  std::string capture;
  // One line each, without the program's name: "KICT METAR: why".
  std::vector<std::string> messages;
  bool left_out = false;  // a report could not be translated, or had no room
  int observations = 0, forecasts = 0, winds_rows = 0;
  int replaced = 0;  // reports replaced by a later one of their station
  bool Empty() const { return capture.empty(); }
};

inline constexpr int kMostStations = 100;

CaptureAssembly AssembleCapture(const std::vector<ReportText>& reports,
                                const std::vector<WindsTable>& tables,
                                const StationNames& names);

}  // namespace xav::import
