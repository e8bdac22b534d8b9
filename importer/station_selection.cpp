/*
 * Turns the import options into one choice of stations, then answers questions about that choice.
 * SelectionOf checks what the options ask for and calls one of the factories, which set the kind
 * and the fields that kind uses; the other fields keep their defaults. PlaceOf, Known and
 * Description each switch on that kind, so a new kind needs a case in all three. PlaceOf tests one
 * identifier at a time, while Known lists the stations from the table.
 */
#include "importer/station_selection.h"

#include <algorithm>

#include "importer/station_table.h"
#include "text/ascii_case.h"

namespace xav::import {
namespace {

SelectedStation Selected(const StationRecord& record) {
  return SelectedStation{std::string(record.Icao()), record.Position().latitude, record.Position().longitude,
                         std::string(record.Region())};
}

}  // namespace

StationSelection StationSelection::Named(std::vector<std::string> icao, Kind kind) {
  StationSelection selection;
  selection.kind_ = kind;
  selection.named_ = std::move(icao);
  return selection;
}

StationSelection StationSelection::Near(std::string icao, double nautical_miles) {
  StationSelection selection;
  selection.kind_ = Kind::kNear;
  selection.centre_ = std::move(icao);
  selection.nautical_miles_ = nautical_miles;
  return selection;
}

StationSelection StationSelection::OfState(std::string state) {
  StationSelection selection;
  selection.kind_ = Kind::kState;
  selection.state_ = std::move(state);
  return selection;
}

// Nothing means not selected. A place of 0 is a real answer, so callers must test the optional and
// not the number.
std::optional<double> StationSelection::PlaceOf(std::string_view icao) const {
  switch (kind_) {
    case Kind::kAll: return 0;
    case Kind::kNamed:
    case Kind::kRefresh: {
      // A name listed twice takes the place of its first entry.
      const auto found = std::find(named_.begin(), named_.end(), icao);
      if (found == named_.end()) return std::nullopt;
      return static_cast<double>(found - named_.begin());
    }
    case Kind::kNear: {
      const StationRecord* centre = FindStation(centre_);
      const StationRecord* station = FindStation(icao);
      // Without a position on both sides there is no distance, so a station the table lacks is
      // left out. The centre itself gets 0 and so comes first.
      if (centre == nullptr || station == nullptr) return std::nullopt;
      const double distance = DistanceNm(centre->Position(), station->Position());
      if (distance > nautical_miles_) return std::nullopt;
      return distance;
    }
    case Kind::kState: {
      const StationRecord* station = FindStation(icao);
      if (station == nullptr || station->Region() != state_) return std::nullopt;
      return 0;
    }
  }
  return std::nullopt;
}

std::vector<SelectedStation> StationSelection::Known() const {
  std::vector<SelectedStation> known;
  switch (kind_) {
    // The list stays empty although every station is selected; kind() tells this from a selection
    // that has no stations.
    case Kind::kAll: break;
    case Kind::kNamed:
    case Kind::kRefresh:
      for (const auto& icao : named_) {
        const StationRecord* station = FindStation(icao);
        // A name the table lacks stays in the list with an empty region, so the list matches
        // named_ in length and order. Its 0, 0 is a filler, not a position.
        known.push_back(station != nullptr ? Selected(*station) : SelectedStation{icao, 0, 0, ""});
      }
      break;
    case Kind::kNear:
      if (const StationRecord* centre = FindStation(centre_)) {
        for (const StationRecord* station : StationsWithin(centre->Position(), nautical_miles_)) {
          known.push_back(Selected(*station));
        }
      }
      break;
    case Kind::kState:
      for (const StationRecord* station : StationsInRegion(state_)) known.push_back(Selected(*station));
      break;
  }
  return known;
}

std::string StationSelection::Description() const {
  switch (kind_) {
    case Kind::kAll: return "every station";
    case Kind::kNamed:
    case Kind::kRefresh: {
      std::string list;
      for (std::size_t k = 0; k < named_.size() && k < 5; ++k) list += (k == 0 ? "" : ",") + named_[k];
      if (named_.size() > 5) list += " and " + std::to_string(named_.size() - 5) + " more";
      return list;
    }
    case Kind::kNear: {
      std::string miles = std::to_string(nautical_miles_);
      // std::to_string writes six decimals: 12.500000 becomes 12.5, and 150.000000 becomes "150."
      // and then loses its point. The point stops the erasing before the zeros of the whole
      // number.
      miles.erase(miles.find_last_not_of('0') + 1);
      if (miles.ends_with('.')) miles.pop_back();
      return "within " + miles + " NM of " + centre_;
    }
    case Kind::kState: return "of " + state_;
  }
  return {};
}

std::variant<StationSelection, std::string> SelectionOf(const ImportOptions& options, const StationNames& names,
                                                        const std::vector<std::string>& station_files) {
  // The first option set wins, in the order stations, near, state, refresh; with none set, every
  // station is selected.
  if (options.stations) return StationSelection::Named(*options.stations);
  if (options.near) {
    if (FindStation(options.near->icao) == nullptr) {
      return options.near->icao + " is not in the table of stations, so its position is unknown";
    }
    return StationSelection::Near(options.near->icao, options.near->nautical_miles);
  }
  if (options.state) {
    if (StationsInRegion(*options.state).empty()) return "the table of stations has none in " + *options.state;
    return StationSelection::OfState(*options.state);
  }
  if (options.refresh) {
    // XXX-MET.DAT in any case, as DOS names are; each mapped back to today's
    // identifier through --ident, the table and the K rule.
    std::vector<std::string> icao;
    std::vector<std::string> files(station_files);
    // Sorting makes the order of the stations, and so their places, independent of how the
    // directory was listed.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      const std::string name = AsciiUpper(file);
      // The ending has eight characters, so a length of 11 leaves exactly three for the old
      // identifier.
      if (name.size() != 11 || !name.ends_with("-MET.DAT")) continue;
      if (const auto station = names.IcaoOf(name.substr(0, 3))) {
        // Two files can lead to one station, such as names differing only in case; it is listed
        // once.
        if (std::find(icao.begin(), icao.end(), *station) == icao.end()) icao.push_back(*station);
      }
    }
    if (icao.empty()) return std::string("--refresh: no station file (XXX-MET.DAT) in this directory");
    return StationSelection::Named(std::move(icao), StationSelection::Kind::kRefresh);
  }
  return StationSelection{};
}

}  // namespace xav::import
