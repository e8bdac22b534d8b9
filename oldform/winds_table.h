#pragma once
// The winds-aloft table of the old service: a header of the levels, then one
// row per station, identifier first and the groups level by level.
#include <array>
#include <string_view>

namespace xav::oldform {

// How a table's header starts: "FT", two spaces, the lowest level. The
// conversion takes no other line for a table's header.
inline constexpr std::string_view kWindsHeaderStart = "FT  3000";

// The levels a station's winds are shown for, in feet, lowest first.
inline constexpr std::array<int, 6> kShownLevels{3000, 6000, 9000, 12000, 18000, 24000};

// From the fourth group of a row on, every temperature is taken as below
// zero: a group whose fifth character is not "-" gets one inserted there.
inline constexpr int kFirstGroupOfNegativeTemperatures = 4;

}  // namespace xav::oldform
