#pragma once
// The importer's one kind of error: what happened to which report, row or
// table, by cause. A cause either leaves its subject out of the capture
// (the exit status says so), or writes it with what the converter cannot
// show of it (a documented limit, said in a warning).
#include <string>
#include <string_view>

namespace xav::import {

enum class Cause {
  // Left out.
  kLineTooLong,
  kReportTooLong,
  kNoStation,
  kNotAStation,
  kNoTime,
  kImpossibleTime,
  kNil,
  kCancelled,
  kNoValidPeriod,
  kImpossiblePeriod,
  kImpossibleChangeTime,
  kNoOldIdentifier,
  kIdentifierReadAsSky,
  kSharedIdentifier,
  kNoRoom,
  kConverterFull,
  kTableNotLowLevel,
  kTableHeaderNotLevelsOnly,
  kSecondTable,
  kRowLacksLevel,
  kRowGroupOfNoForm,
  // Written, with a documented limit.
  kNoPressure,
  kAltimeterFromSeaLevelPressure,
  kAltimeterOutOfRange,
  kMissingVisibility,
  kTenMilesWithWeather,
  kMissingTemperature,
  kMissingWind,
  kStrongWind,
  kFreezing,
  kTemperatureSignAloft,
  kForecastWithoutObservation,
  kNotReported,
};

struct ImportError {
  Cause cause;
  std::string subject;  // a station (KDSM), a winds row (AMA) or a table
  std::string detail;   // what -v adds: the report kind, the group, the other station
  int times = 1;        // reports alike in all three (the same station's, again and again)
};

// Whether the cause leaves its subject out of the capture.
bool LeavesOut(Cause cause);

}  // namespace xav::import
