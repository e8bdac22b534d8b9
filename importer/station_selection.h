#pragma once
// Which stations an import is for: all it reads, or those named, near a
// station, of a state or province, or of this directory's station files.
// The same choice picks among the reports of files and says what to ask
// the weather service for.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "importer/import_options.h"
#include "importer/station_names.h"
#include "importer/weather_service.h"

namespace xav::import {

class StationSelection {
 public:
  enum class Kind { kAll, kNamed, kNear, kState, kRefresh };

  // Every station read.
  StationSelection() = default;
  static StationSelection Named(std::vector<std::string> icao, Kind kind = Kind::kNamed);
  static StationSelection Near(std::string icao, double nautical_miles);
  static StationSelection OfState(std::string state);

  Kind kind() const { return kind_; }
  // Whether a station is selected, and then its place in the order in which
  // stations get room (lower first): the order of a list, the distance from
  // the centre; nothing else comes first. Ties keep the input's order.
  std::optional<double> PlaceOf(std::string_view icao) const;
  // The stations named (a list, or this directory's), in their order.
  const std::vector<std::string>& named() const { return named_; }
  // The table's stations of the selection, with their positions and
  // regions; a named station the table lacks comes without them.
  std::vector<SelectedStation> Known() const;
  // What the selection is, for messages: "KDSM,KORD", "within 150 NM of KDSM".
  std::string Description() const;
  const std::string& centre() const { return centre_; }
  double nautical_miles() const { return nautical_miles_; }
  const std::string& state() const { return state_; }

 private:
  Kind kind_ = Kind::kAll;
  std::vector<std::string> named_;
  std::string centre_;
  double nautical_miles_ = 0;
  std::string state_;
};

// The selection of the options, or why there is none: --near names a
// station the table has no position of, --refresh finds no station file.
// station_files: the names of the files of the current directory (for
// --refresh); names maps their identifiers back.
std::variant<StationSelection, std::string> SelectionOf(const ImportOptions& options, const StationNames& names,
                                                        const std::vector<std::string>& station_files);

}  // namespace xav::import
