#pragma once
// StationList: the station identifier of every observation line of the
// capture, in capture order. A station with two observation lines (one a
// special observation) stands in it twice, and is decoded and listed twice.
#include <string>
#include <string_view>
#include <vector>

namespace xav {

inline constexpr long kStationListCapacity = 100;

class StationList {
 public:
  StationList() { identifiers_.reserve(kStationListCapacity); }

  // Enters an observation's station. There is room for 100: a capture
  // with more observations cannot be converted ("Subscript out of range").
  void Add(std::string_view identifier);

  const std::vector<std::string>& identifiers() const { return identifiers_; }

 private:
  std::vector<std::string> identifiers_;
};

}  // namespace xav
