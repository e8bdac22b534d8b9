#pragma once
// The rows of the station table as the build makes them from
// importer/data/old_identifiers.txt (cmake/station_table_source.cmake
// writes station_table_rows.cpp): the records in the order of their ICAO
// identifiers, and their indexes in the order of their old identifiers.
// Only importer/station_table.cpp reads them; the rest of the program asks
// station_table.h.
#include <algorithm>
#include <cstdint>
#include <span>

#include "importer/station_table.h"

namespace xav::import {

std::span<const StationRecord> StationRows();
std::span<const std::uint16_t> RowsByOldIdentifier();

// What the lookups' binary searches rely on, checked when the rows are
// compiled: each order strictly rising (so no identifier twice), and the
// index naming every row once.
constexpr bool InIcaoOrder(std::span<const StationRecord> rows) {
  return std::ranges::adjacent_find(
             rows, [](const StationRecord& a, const StationRecord& b) { return a.Icao() >= b.Icao(); }) == rows.end();
}

constexpr bool InOldIdentifierOrder(std::span<const StationRecord> rows, std::span<const std::uint16_t> index) {
  if (index.size() != rows.size()) return false;
  for (std::size_t i = 0; i < index.size(); ++i) {
    if (index[i] >= rows.size()) return false;
    if (i > 0 && rows[index[i - 1]].OldIdentifier() >= rows[index[i]].OldIdentifier()) return false;
  }
  return true;
}

}  // namespace xav::import
