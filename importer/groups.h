#pragma once
// Every kind of group of today's reports in one type, read by one parser.
// The reader finds where a report starts by its groups, and observations
// and forecast periods are read from them; what each group becomes in the
// old form is in translation.h.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace xav::import {

// METAR, SPECI or TAF before a report, or on a line of its own in a bulletin.
struct KindWord {
  enum class Kind { kMetar, kSpeci, kTaf };
  Kind kind = Kind::kMetar;
};

// AMD, COR, AUTO, NIL and CNL: words about the report, not its weather.
struct ReportModifier {
  enum class Kind { kAmended, kCorrected, kAutomatic, kNil, kCancelled };
  Kind kind = Kind::kAmended;
};

// Four letters and digits, the first a letter: KDSM, CYYZ. A word of three
// or five stands where a station would (a slip): valid says which.
struct StationGroup {
  std::string_view icao;
  bool valid = false;
};

// ddhhmmZ, as read: a day or hour out of range is for the reader to refuse.
struct TimeGroup {
  int day = 0, hour = 0, minute = 0;
};

// A forecast's valid period: ddhh/ddhh, or the older ddhhhh of one day.
struct ValidPeriod {
  int day = 0, start_hour = 0, end_day = 0, end_hour = 0;
};

struct WindGroup {
  enum class Kind { kCalm, kVariable, kDirection, kMissing };
  Kind kind = Kind::kMissing;
  int degrees = 0;      // kDirection: 0 to 360 as reported
  int speed_knots = 0;  // converted from MPS or KMH
  std::optional<int> gust_knots;
};

struct VisibilityGroup {
  bool missing = true;
  double statute_miles = 0;  // metres converted
  bool less_than = false;    // M1/4SM
  bool more_than = false;    // P6SM, 9999 (10 km or more)
};

// Visibility of 10 km or more and no cloud below 5000 ft nor any weather.
struct Cavok {};

struct WeatherGroup {
  std::string intensity;   // "-", "+" or empty
  bool vicinity = false;   // VC: not at the station
  bool recent = false;     // RE: no longer at the station
  std::string descriptor;  // MI PR BC DR BL SH TS FZ, or empty
  std::vector<std::string> phenomena;
  bool Has(std::string_view phenomenon) const;
};

struct SkyGroup {
  enum class Kind { kLayer, kVertical, kClear };
  Kind kind = Kind::kClear;
  std::string cover;            // FEW SCT BKN OVC, empty when unknown (///)
  std::optional<int> hundreds;  // height in hundreds of feet; none for ///
};

// TT/DD in whole degrees Celsius, M before a value below zero.
struct TemperatureGroup {
  std::optional<int> temperature, dew_point;
};

// The altimeter setting: A2992 in hundredths of an inch, Q1013 in hPa.
struct AltimeterGroup {
  enum class Unit { kHundredthsOfAnInch, kHectopascals };
  Unit unit = Unit::kHundredthsOfAnInch;
  int value = 0;
};

// FM, BECMG, TEMPO and PROB: where a forecast's next period starts; in an
// observation BECMG, TEMPO and NOSIG start the trend.
struct ChangeGroup {
  enum class Kind { kFrom, kBecoming, kTemporary, kProbability, kNoSignificantChange };
  Kind kind = Kind::kFrom;
  std::optional<int> start_hour, end_hour;  // as written: 24 and above are for the reader
  std::optional<int> start_minute;          // FM only
  std::string text;                         // the words, for messages
};

struct RemarksStart {};

// SLPppp: the sea-level pressure's tens, units and tenths of a hectopascal.
struct SeaLevelPressureRemark {
  int code = 0;
};

// A group that the old form has no place for (runway ranges, variable
// directions, wind shear, the remarks but SLP ...), or that is no group.
struct OtherGroup {
  std::string_view text;
};

using GroupValue = std::variant<KindWord, ReportModifier, StationGroup, TimeGroup, ValidPeriod, WindGroup,
                                VisibilityGroup, Cavok, WeatherGroup, SkyGroup, TemperatureGroup, AltimeterGroup,
                                ChangeGroup, RemarksStart, SeaLevelPressureRemark, OtherGroup>;

struct Group {
  GroupValue value;
  std::size_t words = 1;  // how many words it took: 1 1/2SM and PROB30 TEMPO 0104/0106 take more
};

// Where in a report the words stand: the same word means another thing in
// the heading (a station), the body (weather) and the remarks.
enum class ReportPart { kHeading, kBody, kRemarks };

// The group that starts at words[0]; never takes no word.
Group ParseGroup(std::span<const std::string_view> words, ReportPart part);

// Words of a report: runs of characters between spaces.
std::vector<std::string_view> SplitWords(std::string_view text);

bool IsDigits(std::string_view text);
// The value of a run of digits, 99999999 at most.
int DigitsValue(std::string_view digits);

}  // namespace xav::import
