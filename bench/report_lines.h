#pragma once
// Report lines in the shapes a real aviation-weather session delivers, for
// the capture generator and the micro-benchmarks. Each body follows a
// three-letter station identifier and one space.
#include <array>
#include <string>
#include <string_view>

namespace xav::bench {

// Surface observations (type and all): cloud layers, visibility with
// weather letters, the pressure/temperature/dew point/wind/altimeter tail,
// some with remarks.
inline constexpr std::array<std::string_view, 8> kObservationBodies{
    "SA 1250 250 SCT E80 BKN 7H 150/78/65/2010/012",
    "SA 1150 M12 OVC 3RF 021/45/43/0515G25/959/ RAINB20",
    "SA 1250 CLR 15 226/12/05/0000/029",
    "SA 1255 40 SCT M90 OVC 10 138/41/30/2914/008",
    "SA 1250 25 SCT 250 -BKN 12 116/67/55/1812/000",
    "SA 1245 E50 BKN 120 OVC 30 080/34/20/3310G22/004",
    "SA 1256 M8 OVC 1 1/2F 174/55/53/2706/018",
    "SA 1250 CLR 20 142/60/48/2508/014",
};

// A special observation, which the program counts as an observation.
inline constexpr std::string_view kSpecialObservationBody =
    "RS 1318 20 SCT M45 BKN 10T 114/70/64/2218G30/997/ TSB10 OVHD";

// Terminal forecasts, each followed in the capture by its indented
// continuation (which the program drops).
struct ForecastBody {
  std::string_view line;
  std::string_view continuation;
};
inline constexpr std::array<ForecastBody, 8> kForecastBodies{{
    {"FT 121010 C30 BKN 250 BKN 3312G22 CHC C15 OVC 3R-.", "  16Z 30 SCT C50 BKN 3310. 04Z MVFR CIG.."},
    {"FT 121010 C12 OVC 3RF 0515G25 OCNL C8 OVC 1R+F.", "  18Z C25 BKN 5R-F 3612."},
    {"FT 121010 CLR 3010.", "  18Z 250 SCT 3012. 04Z VFR.."},
    {"FT 121010 40 SCT C90 OVC 2914 OCNL C30 BKN.", "  20Z C40 BKN 2912."},
    {"FT 121010 25 SCT 250 BKN 1812 CHC C20 BKN 3TRW.", "  22Z 30 SCT 1815G25."},
    {"FT 121010 E50 BKN 120 OVC 3310G22 OCNL C30 BKN 5S-.", "  19Z C30 OVC 3S-. 04Z IFR CIG SN.."},
    {"FT 121010 M8 OVC 1F 2706.", "  17Z 15 SCT 2708."},
    {"FT 121010 CLR 2508 OCNL C25 BKN.", "  21Z 250 SCT 2510."},
}};

// A forecast with a layer in every word pair that the sky decoder's table
// of twenty words holds.
inline constexpr std::string_view kLayeredForecastBody =
    "FT 121010 C5 OVC 10 SCT C20 BKN 30 SCT C50 OVC 80 SCT C120 BKN 250 BKN 2515G30.";

// The most a line can make each decoder write: every word of the forecast
// word table after the time a clear sky or a cover (20 report lines), and
// an observation whose token and field tables are full (42 report lines).
inline constexpr std::string_view kFullestForecastBody =
    "FT 121010 CLR SCT BKN OVC SCT BKN OVC SCT BKN OVC SCT BKN OVC SCT BKN OVC SCT 2515G30.";
inline constexpr std::string_view kFullestObservationBody =
    "SA 1250 CLR CLR CLR CLR CLR CLR CLR CLR CLR CLR CLR CLR CLR CLR CLR CLR CLR 15 "
    "150/78/65/2010/012/ TSB10/E/OVHD/MOV/NE/FQT/LTGIC/CG/CA/VIRGA/W/ACSL/SW/PRESRR/RVR/30/";

// Winds-aloft rows as the table lists them (3000 ft to 39000 ft); low
// stations lack their lowest levels.
inline constexpr std::array<std::string_view, 7> kWindsRowBodies{
    "3127 3238+04 3242-02 3250-07 3263-19 3272-31 328945 830155 831263",
    "1707 2114+14 2213+08 2414-03 2523-11 2534-23 254538 264947 265656",
    "     2715+01 2822-05 2930-10 3045-22 3055-33 316447 317155 317863",
    "2912 2920+03 2928-02 2936-07 2950-19 2962-31 297545 298354 299161",
    "1810 2015+12 2220+07 2325+01 2440-12 2452-24 256539 257448 258157",
    "              3120-05 3134-11 3150-23 3163-34 317848 318656 319563",
    "2706 2812+09 2918+04 3025-01 3138-14 3147-26 315841 316650 317459",
};

inline constexpr std::string_view kWindsTableHeader =
    "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000";

// The i-th of 17576 distinct three-letter identifiers, spread over the
// alphabet (37 is prime to 26^3, so no two indexes meet).
std::string StationIdentifier(int index);

// identifier + " " + body
std::string ReportLine(std::string_view identifier, std::string_view body);

}  // namespace xav::bench
