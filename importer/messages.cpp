/*
 * Puts an import's errors and counts into words. CauseLines groups the errors by cause and builds
 * each sentence from the cause's entry in kCauseTexts; SummaryLine words the totals without the
 * table. LeavesOut answers from the same entries, so that the wording of a cause and its effect
 * are kept in one place. Lines are returned and not printed, without line ends.
 */
#include "importer/messages.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace xav::import {
namespace {

// How a cause is said: "N <noun> <text> (NAMES; hint)", the noun in the
// singular for one.
struct CauseText {
  // The key by which TextOf and CauseLines find the entry.
  Cause cause;
  // True when the cause keeps its subject out of the output; false when the subject is written but
  // shown differently, or when there was nothing to write, as for a station that sent no report.
  bool leaves_out;
  std::string_view one, many;  // the noun
  // Follows the noun for one and for many alike, and stands before the bracket with the names.
  std::string_view text;
  std::string_view hint;    // after the names, or empty
  // Follows "subject detail: " in the verbose lines, so it has to make sense without a noun or a
  // count.
  std::string_view reason;  // of one subject, for its own line with -v
};

// The order here is the order of the lines in CauseLines. Each cause needs an entry of its own:
// the grouped lines come from walking this table, so a cause that is not in it would get no such
// line. The size in the first entry repeats kLongestInputLine as text and has to change together
// with it.
constexpr std::array kCauseTexts{
    CauseText{Cause::kLineTooLong, true, "input line", "input lines", "longer than 64 KiB left out, read past", "",
              "left out: longer than 64 KiB"},
    CauseText{Cause::kReportTooLong, true, "report", "reports", "of more than 64 KiB left out, read past", "",
              "left out: more than 64 KiB"},
    CauseText{Cause::kNoStation, true, "report", "reports", "without a station identifier left out", "",
              "left out: no station identifier"},
    CauseText{Cause::kNotAStation, true, "report", "reports", "left out: the station is no four-letter identifier", "",
              "left out: no four-letter station identifier"},
    CauseText{Cause::kNoTime, true, "observation", "observations", "without an observation time (ddhhmmZ) left out", "",
              "left out: no observation time (ddhhmmZ)"},
    CauseText{Cause::kImpossibleTime, true, "observation", "observations", "with an impossible time left out", "",
              "left out: impossible observation time"},
    CauseText{Cause::kNil, true, "NIL report", "NIL reports", "left out (no report)", "", "left out: NIL report"},
    CauseText{Cause::kCancelled, true, "cancelled forecast", "cancelled forecasts", "left out (CNL)", "",
              "left out: cancelled forecast (CNL)"},
    CauseText{Cause::kNoValidPeriod, true, "forecast", "forecasts", "without a valid period (ddhh/ddhh) left out", "",
              "left out: no valid period (ddhh/ddhh)"},
    CauseText{Cause::kImpossiblePeriod, true, "forecast", "forecasts", "with an impossible valid period left out", "",
              "left out: impossible valid period"},
    CauseText{Cause::kImpossibleChangeTime, true, "forecast", "forecasts", "with an impossible change time left out",
              "", "left out: impossible change time"},
    CauseText{Cause::kNoOldIdentifier, true, "report", "reports", "of stations without an old identifier left out",
              "--ident maps them", "left out: no old identifier (--ident maps it)"},
    CauseText{Cause::kIdentifierReadAsSky, true, "report", "reports",
              "left out: their old identifier reads as sky to the converter", "--ident maps them to another",
              "left out: the old identifier reads as sky to the converter"},
    CauseText{Cause::kSharedIdentifier, true, "report", "reports",
              "left out: another station has the same old identifier", "--ident maps them to another",
              "left out: another station has the old identifier"},
    CauseText{Cause::kNoRoom, true, "report", "reports", "left out: a capture holds at most 100 stations", "",
              "left out: no room (at most 100 stations)"},
    CauseText{Cause::kTableNotLowLevel, true, "winds table", "winds tables",
              "left out: their levels do not start at 3000 ft, and the converter reads only tables that do", "",
              "left out: its levels do not start at 3000 ft"},
    CauseText{Cause::kTableHeaderNotLevelsOnly, true, "winds table", "winds tables",
              "left out: the header holds more than FT and the levels, which the converter may not take "
              "for a table's header",
              "", "left out: its header holds more than FT and the levels"},
    CauseText{Cause::kSecondTable, true, "winds table", "winds tables", "left out: a capture holds one winds table", "",
              "left out: a capture holds one winds table"},
    CauseText{Cause::kRowLacksLevel, true, "winds row", "winds rows",
              "left out: a level above the lowest is missing, and the converter would show every level "
              "one too low",
              "", "left out: a level is missing above the lowest"},
    CauseText{Cause::kRowGroupOfNoForm, true, "winds row", "winds rows",
              "left out: a group is of no winds form (ddss, ddss+tt, ddsstt)", "",
              "left out: a group of no winds form"},
    CauseText{Cause::kNoPressure, false, "observation", "observations",
              "without any pressure (altimeter, QNH or SLP): the converter shows only the identifier", "",
              "no pressure: the converter shows only the identifier"},
    CauseText{Cause::kAltimeterFromSeaLevelPressure, false, "observation", "observations",
              "without an altimeter: the sea-level pressure is written and the converter's altimeter "
              "setting comes from it",
              "", "no altimeter: the sea-level pressure stands for it"},
    CauseText{Cause::kAltimeterOutOfRange, false, "observation", "observations",
              "with an altimeter outside 28.20 to 31.15 inches: shown as the nearest end", "",
              "altimeter outside 28.20 to 31.15 inches: shown as the nearest end"},
    CauseText{Cause::kMissingVisibility, false, "observation", "observations", "without a visibility: shown as 1 MILES",
              "", "no visibility: shown as 1 MILES"},
    CauseText{Cause::kTenMilesWithWeather, false, "observation", "observations",
              "of 10 miles or more with weather: shown as 9 MILES", "",
              "10 miles or more with weather: shown as 9 MILES"},
    CauseText{Cause::kMissingTemperature, false, "observation", "observations",
              "without a temperature or dew point: shown as (-18) C", "",
              "no temperature or dew point: shown as (-18) C"},
    CauseText{Cause::kMissingWind, false, "observation", "observations", "without a wind: shown as WIND FROM 0 DEGREES",
              "", "no wind: shown as WIND FROM 0 DEGREES"},
    CauseText{Cause::kStrongWind, false, "report", "reports", "with a wind or gust of 100 knots or more: shown as 99",
              "", "a wind or gust of 100 knots or more: shown as 99"},
    CauseText{Cause::kFreezing, false, "observation", "observations",
              "with freezing weather: no weather letter shows freezing", "",
              "freezing weather: no weather letter shows freezing"},
    CauseText{Cause::kTemperatureSignAloft, false, "winds row", "winds rows",
              "with a temperature above zero, or none, from the fourth group on: shown after a minus "
              "sign (-+05)",
              "", "a temperature above zero, or none, from the fourth group on: shown after a minus sign"},
    CauseText{Cause::kNotReported, false, "station", "stations", "selected sent no report", "", "sent no report"},
    CauseText{Cause::kForecastWithoutObservation, true, "forecast", "forecasts",
              "of stations without an observation left out: the converter decodes those of observed stations only", "",
              "left out: no observation of the station"},
    CauseText{Cause::kConverterFull, true, "report", "reports",
              "left out: the converter holds 3999 stored lines, 64 MiB of them and 4000 lines of its report", "",
              "left out: beyond what the converter holds"},
};

// The reference points into the constant table, so callers may keep it. The search goes by the
// cause field and not by position, so entries can be moved without changing what is found.
const CauseText& TextOf(Cause cause) {
  for (const auto& text : kCauseTexts) {
    if (text.cause == cause) return text;
  }
  return kCauseTexts.front();
}

// Counts different names, not errors: with seven stations, five are named and ", ..." stands for
// the other two.
constexpr std::size_t kNamesShown = 5;

}  // namespace

bool LeavesOut(Cause cause) { return TextOf(cause).leaves_out; }

// The commas go into the digits of the magnitude and the sign is put on last. Otherwise it would
// count as a digit, and -100 would come out as "-,100".
std::string WithThousands(long number) {
  std::string digits = std::to_string(number < 0 ? -number : number);
  // Works from the right, so that an insertion does not move the places still to come: 1234567
  // becomes 1234,567 at 4 and then 1,234,567 at 1. Numbers of up to three digits skip the loop.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return number < 0 ? "-" + digits : digits;
}

// The verbose lines keep the order of the errors as given; the grouped lines follow with or
// without verbose. No errors give no lines. For example, two kNoTime errors of KDSM, one with
// times 1 and one with times 2, give "3 observations without an observation time (ddhhmmZ) left
// out (KDSM)".
std::vector<std::string> CauseLines(const std::vector<ImportError>& errors, bool verbose) {
  std::vector<std::string> lines;
  if (verbose) {
    for (const auto& error : errors) {
      lines.push_back(error.subject + (error.detail.empty() ? "" : " " + error.detail) + ": " +
                      std::string(TextOf(error.cause).reason) +
                      (error.times > 1 ? " (" + WithThousands(error.times) + " times)" : std::string()));
    }
  }
  // The causes in the order of the table: what was left out first.
  std::map<Cause, std::vector<const ImportError*>> by_cause;
  // Holds pointers into errors, which stays unchanged for the whole call. Within a cause the
  // errors keep their order, and so do the names made from them.
  for (const auto& error : errors) by_cause[error.cause].push_back(&error);
  for (const auto& text : kCauseTexts) {
    const auto found = by_cause.find(text.cause);
    if (found == by_cause.end()) continue;
    const auto& those = found->second;
    // Adds up times, since one error can stand for several occurrences. The count can therefore be
    // larger than the number of names after it.
    long count = 0;
    for (const auto* error : those) count += error->times;
    std::vector<std::string> names;
    // Each subject is named once, at its first appearance, even when its errors differ in detail.
    // A set would lose that order.
    for (const auto* error : those) {
      if (std::find(names.begin(), names.end(), error->subject) == names.end()) {
        names.push_back(error->subject);
      }
    }
    // The noun follows the summed count and not the number of errors: a single error with times 2
    // already takes the plural.
    std::string line = WithThousands(count) + " " + std::string(count == 1 ? text.one : text.many) + " " +
                       std::string(text.text) + " (";
    for (std::size_t k = 0; k < names.size() && k < kNamesShown; ++k) {
      line += (k == 0 ? "" : ", ") + names[k];
    }
    // Tested against all the different names, so exactly five are shown without the dots.
    if (names.size() > kNamesShown) line += ", ...";
    if (!text.hint.empty()) line += "; " + std::string(text.hint);
    line += ")";
    lines.push_back(std::move(line));
  }
  return lines;
}

// Zero takes the plural too ("0 forecasts"). The number left out has no noun, because it mixes
// reports, rows and tables.
std::string SummaryLine(const ImportCounts& counts) {
  const auto counted = [](long n, std::string_view one, std::string_view many) {
    return WithThousands(n) + " " + std::string(n == 1 ? one : many);
  };
  return counted(counts.observations, "observation", "observations") + ", " +
         counted(counts.forecasts, "forecast", "forecasts") + " and " +
         counted(counts.winds_rows, "winds row", "winds rows") + " written; " +
         counted(counts.replaced, "report", "reports") + " replaced by a later one; " + WithThousands(counts.left_out) +
         " left out; " + counted(counts.passed_over, "line", "lines") + " of no report passed over";
}

}  // namespace xav::import
