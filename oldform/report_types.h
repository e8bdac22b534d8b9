#pragma once
// The report types of the old service: characters 5 and 6 of a capture line
// ("DSM SA 1250 ..."), and of a line as the conversion stores it.
#include <string_view>

namespace xav::oldform {

inline constexpr std::string_view kObservationType = "SA";
// A special observation, stored and decoded as an observation.
inline constexpr std::string_view kSpecialObservationType = "RS";
inline constexpr std::string_view kForecastType = "FT";
// The type of a winds-aloft row once the conversion has rewritten it
// (identifier + " FD " + groups); the capture's rows carry no type.
inline constexpr std::string_view kWindsType = "FD";

}  // namespace xav::oldform
