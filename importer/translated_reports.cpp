#include "importer/translated_reports.h"

#include "importer/reports.h"
#include "oldform/sky_words.h"

namespace xav::import {
namespace {

int MinutesOf(int day, int hour, int minute) { return (day * 24 + hour) * 60 + minute; }

// The station, kind and time of a report read; its old line is written once
// its old identifier is known.
TranslatedReport Described(const Observation& observation) {
  TranslatedReport report;
  report.kind_word = observation.special ? "SPECI" : "METAR";
  report.icao = observation.station;
  report.time = MinutesOf(observation.time.day, observation.time.hour, observation.time.minute);
  return report;
}

TranslatedReport Described(const Forecast& forecast) {
  TranslatedReport report;
  report.kind = TranslatedReport::Kind::kForecast;
  report.kind_word = "TAF";
  report.icao = forecast.station;
  // Forecasts without an issue time are ordered by the start of their period.
  report.time = forecast.issued ? MinutesOf(forecast.issued->day, forecast.issued->hour, forecast.issued->minute)
                                : MinutesOf(forecast.valid.day, forecast.valid.start_hour, 0);
  return report;
}

OldLine LineOf(const Observation& observation, std::string_view old_id) { return ObservationLine(observation, old_id); }
OldLine LineOf(const Forecast& forecast, std::string_view old_id) { return ForecastLine(forecast, old_id); }

template <typename Report>
std::optional<TranslatedReport> Translate(std::variant<Report, ImportError> read, const StationNames& names,
                                          std::vector<ImportError>& errors) {
  if (auto* error = std::get_if<ImportError>(&read)) {
    errors.push_back(std::move(*error));
    return std::nullopt;
  }
  const Report& parsed = std::get<Report>(read);
  TranslatedReport report = Described(parsed);
  const auto old_id = names.OldIdentifierOf(report.icao);
  if (!old_id) {
    errors.push_back(ImportError{Cause::kNoOldIdentifier, report.icao, report.kind_word});
    return std::nullopt;
  }
  // The converter reads a cover word, or a word holding CLR, as sky
  // wherever it stands: BKN SA ... ends in its failure box.
  if (oldform::ReadsAsSky(old_id->text)) {
    errors.push_back(
        ImportError{Cause::kIdentifierReadAsSky, report.icao, report.kind_word + " (" + old_id->text + ")"});
    return std::nullopt;
  }
  report.old_id = *old_id;
  report.table_owns = old_id->TableOwns(report.icao);
  report.line = LineOf(parsed, old_id->text);
  return report;
}

}  // namespace

std::optional<TranslatedReport> TranslateReport(const ReportText& text, const StationNames& names,
                                                std::vector<ImportError>& errors) {
  if (text.kind == ReportText::Kind::kTaf) return Translate(ReadForecast(text.text), names, errors);
  return Translate(ReadObservation(text.text, text.kind == ReportText::Kind::kSpeci), names, errors);
}

TranslatedReports TranslateReports(const std::vector<ReportText>& texts, const StationNames& names) {
  TranslatedReports result;
  for (const auto& text : texts) {
    if (auto report = TranslateReport(text, names, result.errors)) result.reports.push_back(std::move(*report));
  }
  return result;
}

}  // namespace xav::import
