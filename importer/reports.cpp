/*
 * Turns the words of one report into an Observation or a Forecast, or into an ImportError that
 * names the station as far as it is known. Both readers split the text and read its heading first,
 * and return at the first check that fails, so the later steps can rely on the station and on the
 * time or valid period being there. They then walk the body from heading.body, parse a group at
 * each position and move on by the number of words it took.
 */
#include "importer/reports.h"

namespace xav::import {
namespace {

bool IsAmendmentOrCorrection(const GroupValue& group) {
  const auto* modifier = std::get_if<ReportModifier>(&group);
  return modifier != nullptr &&
         (modifier->kind == ReportModifier::Kind::kAmended || modifier->kind == ReportModifier::Kind::kCorrected);
}

bool IsModifier(const GroupValue& group, ReportModifier::Kind kind) {
  const auto* modifier = std::get_if<ReportModifier>(&group);
  return modifier != nullptr && modifier->kind == kind;
}

// An empty station is named "?", and a detail follows the kind after a space: "METAR" with
// "321754Z" gives "METAR 321754Z".
ImportError ErrorOf(Cause cause, std::string_view station, std::string_view kind, std::string detail = {}) {
  return ImportError{cause, station.empty() ? "?" : std::string(station),
                     std::string(kind) + (detail.empty() ? "" : " " + detail)};
}

// A report's words and where its heading ends.
struct Words {
  // Must stay declared before heading: members are initialised in this order, and heading is read
  // from all.
  std::vector<std::string_view> all;
  Heading heading;
  explicit Words(std::string_view text) : all(SplitWords(text)), heading(ReadHeading(all)) {}
  std::span<const std::string_view> From(std::size_t at) const {
    return std::span<const std::string_view>(all).subspan(at);
  }
};

// The station of a heading, or why there is none. A word of three or five
// characters where the station stands is a slip, not a station.
std::optional<ImportError> StationError(const Heading& heading, std::string_view kind) {
  if (!heading.station) return ErrorOf(Cause::kNoStation, "", kind);
  if (!heading.station->valid) return ErrorOf(Cause::kNotAStation, heading.station->icao, kind);
  return std::nullopt;
}

// Remarks: of them only the sea-level pressure is read.
void ReadRemarks(std::span<const std::string_view> words, Observation& observation) {
  // Steps one word at a time whatever a group took, so an unknown remark cannot hide a pressure
  // behind it. If there are several, the last one stands.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto group = ParseGroup(words.subspan(i), ReportPart::kRemarks);
    if (const auto* pressure = std::get_if<SeaLevelPressureRemark>(&group.value)) {
      observation.sea_level_code = pressure->code;
    }
  }
}

// A missing hour or minute counts as 0 and passes. Hour 24 is allowed as the end of a day, 25 is
// not.
bool PossibleHours(const ChangeGroup& change) {
  return change.start_hour.value_or(0) <= 24 && change.end_hour.value_or(0) <= 24 &&
         change.start_minute.value_or(0) <= 59;
}

}  // namespace

// Each group is optional and i moves only past one that matched, so a word that fits no step is
// left for the next step and in the end for the body. In "TAF AMD KDSM 311720Z 3118/0118 18010KT"
// five words are taken and body is 5, the index of the wind.
Heading ReadHeading(std::span<const std::string_view> words) {
  Heading heading;
  std::size_t i = 0;
  const auto group_at = [&](std::size_t at) { return ParseGroup(words.subspan(at), ReportPart::kHeading).value; };
  if (i < words.size()) {
    const auto group = group_at(i);
    if (const auto* kind = std::get_if<KindWord>(&group)) {
      heading.kind = kind->kind;
      ++i;
    }
  }
  while (i < words.size() && IsAmendmentOrCorrection(group_at(i))) ++i;
  if (i < words.size()) {
    const auto group = group_at(i);
    if (const auto* station = std::get_if<StationGroup>(&group)) {
      heading.station = *station;
      ++i;
    }
  }
  // Without a station nothing further is looked for: time, valid and nil stay unset, and
  // StartsReport() is false.
  if (heading.station) {
    while (i < words.size() && IsAmendmentOrCorrection(group_at(i))) ++i;
    if (i < words.size()) {
      const auto group = group_at(i);
      if (const auto* time = std::get_if<TimeGroup>(&group)) {
        heading.time = *time;
        ++i;
      }
    }
    if (i < words.size()) {
      const auto group = group_at(i);
      if (const auto* valid = std::get_if<ValidPeriod>(&group)) {
        heading.valid = *valid;
        ++i;
      }
    }
    if (i < words.size() && IsModifier(group_at(i), ReportModifier::Kind::kNil)) {
      heading.nil = true;
      ++i;
    }
  }
  heading.body = i;
  return heading;
}

std::variant<Observation, ImportError> ReadObservation(std::string_view text, bool special) {
  const Words words(text);
  const Heading& heading = words.heading;
  // The report's own word outranks what the caller passed, which counts only when the heading
  // names no kind.
  if (heading.kind) special = *heading.kind == KindWord::Kind::kSpeci;
  const std::string_view kind = special ? "SPECI" : "METAR";
  if (auto error = StationError(heading, kind)) return *error;
  const auto station = heading.station->icao;
  // Tested before the time, so that "KDSM NIL" is reported as NIL and not as lacking a time.
  if (heading.nil) return ErrorOf(Cause::kNil, station, kind);
  if (!heading.time) return ErrorOf(Cause::kNoTime, station, kind);
  const auto& time = *heading.time;
  if (time.day < 1 || time.day > 31 || time.hour > 23 || time.minute > 59) {
    return ErrorOf(Cause::kImpossibleTime, station, kind, std::string(words.all[heading.body - 1]));
  }

  Observation observation;
  observation.station = std::string(station);
  observation.special = special;
  observation.time = time;
  // The loop header has no step: i grows by group.words below, since a group may span several
  // words.
  for (std::size_t i = heading.body; i < words.all.size();) {
    const auto group = ParseGroup(words.From(i), ReportPart::kBody);
    if (IsModifier(group.value, ReportModifier::Kind::kNil)) return ErrorOf(Cause::kNil, station, kind);
    if (std::holds_alternative<RemarksStart>(group.value)) {
      ReadRemarks(words.From(i + 1), observation);
      break;
    }
    // A trend forecast ends the observation; its remarks still count.
    if (std::holds_alternative<ChangeGroup>(group.value)) {
      // The trend's words are passed over unparsed, so its wind and sky never reach the
      // observation's conditions.
      for (std::size_t j = i; j < words.all.size(); ++j) {
        if (words.all[j] == "RMK") ReadRemarks(words.From(j + 1), observation);
      }
      break;
    }
    i += group.words;
    if (observation.conditions.Take(group.value)) continue;
    if (const auto* temperatures = std::get_if<TemperatureGroup>(&group.value)) {
      if (!observation.temperatures) observation.temperatures = *temperatures;
    } else if (const auto* altimeter = std::get_if<AltimeterGroup>(&group.value)) {
      // The altimeter in inches, when a report gives both.
      if (!observation.altimeter || altimeter->unit == AltimeterGroup::Unit::kHundredthsOfAnInch) {
        // Q1013 A2992 and A2992 Q1013 both end with A2992. Without inches, the first altimeter
        // stands.
        observation.altimeter = *altimeter;
      }
    }
    // Everything else (AUTO, runway ranges, variable directions, wind
    // shear) has no place in the old line.
  }
  return observation;
}

std::variant<Forecast, ImportError> ReadForecast(std::string_view text) {
  const Words words(text);
  const Heading& heading = words.heading;
  constexpr std::string_view kind = "TAF";
  if (auto error = StationError(heading, kind)) return *error;
  const auto station = heading.station->icao;
  if (heading.nil) return ErrorOf(Cause::kNil, station, kind);
  // The valid period is required but the issue time is not, so forecast.issued may be empty.
  if (!heading.valid) return ErrorOf(Cause::kNoValidPeriod, station, kind);
  const auto& valid = *heading.valid;
  if (valid.day < 1 || valid.day > 31 || valid.end_day < 1 || valid.end_day > 31 || valid.start_hour > 24 ||
      valid.end_hour > 24) {
    // NIL has been ruled out above, so the heading's last word is the valid period itself.
    return ErrorOf(Cause::kImpossiblePeriod, station, kind, std::string(words.all[heading.body - 1]));
  }

  Forecast forecast;
  forecast.station = std::string(station);
  forecast.issued = heading.time;
  forecast.valid = valid;
  // The opening period exists before the loop, so periods.back() is valid even when no change
  // group has come yet.
  forecast.periods.emplace_back();
  for (std::size_t i = heading.body; i < words.all.size();) {
    // An AMD or COR beside the station was already taken by ReadHeading, so one met here begins a
    // closing note.
    const auto word = words.all[i];
    // Remarks and the closing notes of a forecast (AMD NOT SKED, NXT FCST)
    // are not periods.
    if (word == "RMK" || word == "AMD" || word == "LAST" || word == "NXT" || word == "COR") break;
    const auto group = ParseGroup(words.From(i), ReportPart::kBody);
    if (IsModifier(group.value, ReportModifier::Kind::kCancelled)) {
      return ErrorOf(Cause::kCancelled, station, kind);
    }
    i += group.words;
    if (const auto* change = std::get_if<ChangeGroup>(&group.value)) {
      // An hour above 24 is a corrupt group: FM256300 or BECMG 3840 is no 38Z.
      if (!PossibleHours(*change)) return ErrorOf(Cause::kImpossibleChangeTime, station, kind, change->text);
      // The groups that follow go to this period, until the next change group opens another.
      forecast.periods.push_back(ForecastPeriod{*change, {}});
      continue;
    }
    // Wind shear, QNH, temperature, icing and turbulence groups have no old form.
    forecast.periods.back().conditions.Take(group.value);
  }
  return forecast;
}

}  // namespace xav::import
