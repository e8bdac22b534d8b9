#pragma once
// What an observation and a forecast period both tell: wind, visibility,
// weather and sky.
#include <optional>
#include <vector>

#include "importer/groups.h"

namespace xav::import {

struct Conditions {
  std::optional<WindGroup> wind;
  std::optional<VisibilityGroup> visibility;
  std::vector<WeatherGroup> weather;
  std::vector<SkyGroup> sky;

  // Takes a wind, visibility, CAVOK, weather or sky group and returns true;
  // any other group, and a second wind or visibility, is not taken.
  bool Take(const GroupValue& group);
};

}  // namespace xav::import
