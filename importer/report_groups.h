#pragma once
// The groups that observations and forecasts share (wind, visibility,
// weather, sky), read from today's form and written in the old form that
// the converter's decoders read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xav::import {

// Whole degrees rounded half away from zero, and the like: the importer's
// one rounding rule for converted values.
int RoundHalfAway(double value);

struct Wind {
  enum class Kind { kCalm, kVariable, kDirection, kMissing };
  Kind kind = Kind::kMissing;
  int degrees = 0;      // kDirection: 0 to 360 as reported
  int speed_knots = 0;  // converted from MPS or KMH
  std::optional<int> gust_knots;
};

// dddffKT, dddffGffKT, VRBffKT, 00000KT, MPS and KMH too; /////KT is a
// missing wind. Anything else is no wind group.
std::optional<Wind> ParseWind(std::string_view group);

// ddff[Gff]: direction in tens of degrees (nearest ten, halves up, 36 for
// north), speed and gust in two digits (99 for 100 knots and more); calm is
// 0000, a variable wind 00 with its speed, a missing wind M.
std::string OldWind(const Wind& wind);

struct Visibility {
  bool missing = true;
  int sixteenths = 0;      // statute miles in sixteenths
  bool less_than = false;  // M1/4SM
  bool more_than = false;  // P6SM, 9999 (10 km or more), CAVOK
};

// Reads a visibility at tokens[i] (a whole number followed by a fraction
// takes two tokens) and advances i past it. Statute miles as written,
// metres converted to the nearest value the old form reported.
bool TakeVisibility(const std::vector<std::string_view>& tokens, std::size_t& i,
                    Visibility& visibility);

// Miles as the old form wrote them: 10, 3, 1 1/2, 3/4; a missing value M.
// M1/4SM is written 1/4 and P6SM 6.
std::string OldVisibility(const Visibility& visibility);

struct WeatherGroup {
  std::string intensity;   // "-", "+" or empty
  bool vicinity = false;   // VC
  std::string descriptor;  // MI PR BC DR BL SH TS FZ, or empty
  std::vector<std::string> phenomena;
};

std::optional<WeatherGroup> ParseWeather(std::string_view group);

// The old weather letters of one group, intensity after the first
// precipitation letters (-RA is R-, +TSRA TRW+, FZDZ ZL, BR F); empty for
// what the old form had no letters for (VC groups, SQ, FC, PO, VA, UP).
std::string OldWeather(const WeatherGroup& group);

struct SkyGroup {
  enum class Kind { kLayer, kVertical, kClear };
  Kind kind = Kind::kClear;
  std::string cover;           // FEW SCT BKN OVC for a layer
  std::optional<int> hundreds; // height in hundreds of feet; none for ///
};

// FEW/SCT/BKN/OVC with three digits (or ///) and an optional CB or TCU,
// VVhhh, SKC, CLR, NCD, NSC.
std::optional<SkyGroup> ParseSky(std::string_view group);

// The old sky as words: a layer as height and cover in hundreds of feet
// (250 SCT; FEW counts as SCT), the ceiling, the first BKN or OVC layer, with
// its designator before the height (M8 BKN in an observation, C8 BKN in a
// forecast), vertical visibility as the indefinite ceiling W2 X, a clear sky
// as CLR. A layer of unknown height has no old form and is left out.
std::vector<std::string> OldSky(const std::vector<SkyGroup>& sky,
                                std::string_view ceiling_designator);

bool IsDigits(std::string_view text);
int DigitsValue(std::string_view digits);

}  // namespace xav::import
