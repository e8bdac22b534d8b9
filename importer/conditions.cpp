/*
 * Files a parsed group under wind, visibility, weather or sky by the type its variant holds, and
 * refuses what has no place there.
 */
#include "importer/conditions.h"

namespace xav::import {

bool Conditions::Take(const GroupValue& group) {
  if (const auto* read = std::get_if<WindGroup>(&group)) {
    if (wind) return false;
    wind = *read;
    return true;
  }
  if (const auto* read = std::get_if<VisibilityGroup>(&group)) {
    if (visibility) return false;
    visibility = *read;
    return true;
  }
  if (std::holds_alternative<Cavok>(group)) {
    // Unlike a visibility group, CAVOK replaces a visibility already taken; 10000 m become about
    // 6.21 miles, marked as more.
    VisibilityGroup ten_kilometres;
    ten_kilometres.missing = false;
    ten_kilometres.more_than = true;
    ten_kilometres.statute_miles = 10000 / 1609.344;
    visibility = ten_kilometres;
    sky.push_back(SkyGroup{});
    return true;
  }
  if (const auto* read = std::get_if<WeatherGroup>(&group)) {
    weather.push_back(*read);
    return true;
  }
  if (const auto* read = std::get_if<SkyGroup>(&group)) {
    sky.push_back(*read);
    return true;
  }
  return false;
}

}  // namespace xav::import
