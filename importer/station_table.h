#pragma once
// The old service's three-letter identifiers of the stations of the United
// States, its territories and Canada, with each station's position and
// region: the table of importer/data/old_identifiers.txt, which the build
// turns into constant data of the program (nothing is read or sorted at
// run time). importer/data/SOURCES.md says where the table comes from.
#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace xav::import {

struct GeoPosition {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
};

// One station of the table. Its texts are held in the record itself, so
// that the table is constant data without a pointer to fix at start-up.
class StationRecord {
 public:
  constexpr StationRecord(const char (&icao)[5], const char (&old_identifier)[4], const char (&region)[3],
                          GeoPosition position)
      : icao_{icao[0], icao[1], icao[2], icao[3]},
        old_identifier_{old_identifier[0], old_identifier[1], old_identifier[2]},
        region_{region[0], region[1]},
        position_(position) {}

  // Four capital letters: KDSM, CYYZ, PAFA.
  constexpr std::string_view Icao() const { return {icao_.data(), icao_.size()}; }
  // Three capital letters or digits: DSM, YYZ, FAI, 16A.
  constexpr std::string_view OldIdentifier() const { return {old_identifier_.data(), old_identifier_.size()}; }
  // The state (IA, AK), the province (ON) or the territory (PR, GU, VI, AS,
  // MP, UM).
  constexpr std::string_view Region() const { return {region_.data(), region_.size()}; }
  constexpr GeoPosition Position() const { return position_; }

 private:
  std::array<char, 4> icao_;
  std::array<char, 3> old_identifier_;
  std::array<char, 2> region_;
  GeoPosition position_;
};

// Every station of the table, in the order of their ICAO identifiers.
std::span<const StationRecord> AllStations();

// The station of an ICAO identifier as reports write it (capital letters);
// nullptr when the table has none. The record lives as long as the program.
const StationRecord* FindStation(std::string_view icao);

// The station that the table maps to an old identifier (the one it keeps
// when several stations of today would have it, and the one a station file
// "XXX-MET.DAT" stands for); nullptr when it maps none there.
const StationRecord* FindStationByOldIdentifier(std::string_view old_identifier);

// The stations of a region ("IA", "ON", "PR"), in ICAO order.
std::vector<const StationRecord*> StationsInRegion(std::string_view region);

// The stations at most `nautical_miles` from a position, nearest first
// (stations at one distance in ICAO order); a station at the position
// itself is among them.
std::vector<const StationRecord*> StationsWithin(GeoPosition center, double nautical_miles);

// The great-circle distance on a sphere of the Earth's mean radius, in
// nautical miles: within about half a per cent of the distance on the
// ellipsoid.
double DistanceNm(GeoPosition from, GeoPosition to);

}  // namespace xav::import
