#include "importer/station_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "importer/station_table_rows.h"

namespace xav::import {
namespace {

// The Earth's mean radius (6371.0088 km) in nautical miles of 1852 m.
constexpr double kEarthRadiusNm = 6371008.8 / 1852.0;

constexpr double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// An identifier of a fixed length as one number that orders as its text
// does, so that a search step is one comparison instead of a call of
// memcmp.
template <std::size_t kLength>
constexpr std::uint32_t Packed(std::string_view text) {
  std::uint32_t packed = 0;
  for (std::size_t i = 0; i < kLength; ++i) packed = packed << 8 | static_cast<unsigned char>(text[i]);
  return packed;
}

}  // namespace

std::span<const StationRecord> AllStations() { return StationRows(); }

const StationRecord* FindStation(std::string_view icao) {
  if (icao.size() != 4) return nullptr;
  const auto rows = StationRows();
  const auto found = std::ranges::lower_bound(rows, Packed<4>(icao), {},
                                              [](const StationRecord& row) { return Packed<4>(row.Icao()); });
  return found != rows.end() && found->Icao() == icao ? &*found : nullptr;
}

const StationRecord* FindStationByOldIdentifier(std::string_view old_identifier) {
  if (old_identifier.size() != 3) return nullptr;
  const auto rows = StationRows();
  const auto index = RowsByOldIdentifier();
  const auto found = std::ranges::lower_bound(index, Packed<3>(old_identifier), {}, [&rows](std::uint16_t row) {
    return Packed<3>(rows[row].OldIdentifier());
  });
  return found != index.end() && rows[*found].OldIdentifier() == old_identifier ? &rows[*found] : nullptr;
}

std::vector<const StationRecord*> StationsInRegion(std::string_view region) {
  std::vector<const StationRecord*> stations;
  for (const StationRecord& station : StationRows()) {
    if (station.Region() == region) stations.push_back(&station);
  }
  return stations;
}

std::vector<const StationRecord*> StationsWithin(GeoPosition center, double nautical_miles) {
  std::vector<std::pair<double, const StationRecord*>> near;
  for (const StationRecord& station : StationRows()) {
    const double distance = DistanceNm(center, station.Position());
    if (distance <= nautical_miles) near.emplace_back(distance, &station);
  }
  // The rows are in ICAO order, so a stable sort keeps that order among
  // stations at one distance.
  std::ranges::stable_sort(near, {}, &std::pair<double, const StationRecord*>::first);
  std::vector<const StationRecord*> stations;
  stations.reserve(near.size());
  for (const auto& [distance, station] : near) stations.push_back(station);
  return stations;
}

double DistanceNm(GeoPosition from, GeoPosition to) {
  // The haversine form, which stays exact for stations a few miles apart;
  // atan2 keeps it so for points nearly opposite on the globe.
  const double half_latitude = std::sin(Radians(to.latitude - from.latitude) / 2);
  const double half_longitude = std::sin(Radians(to.longitude - from.longitude) / 2);
  const double cosines = std::cos(Radians(from.latitude)) * std::cos(Radians(to.latitude));
  const double a = std::min(1.0, half_latitude * half_latitude + cosines * half_longitude * half_longitude);
  return 2 * kEarthRadiusNm * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

}  // namespace xav::import
