#pragma once
// The kinds of report that the conversion decodes, one row each: type code,
// section heading, failure box and decoder. The driver picks a stored
// line's decoder here, the station-file pass finds sections by these
// headings, and the pre-decoder and the benchmarks name kinds from here.
// Adding a kind of report is one decoder file and one row.
//
// The rows stand in the order in which the station-file pass tests a
// report line for the headings: TERMINAL FORECASTS, SURFACE WEATHER
// OBSERVATIONS, WINDS ALOFT. The pre-decoder keeps its rules in an order of
// its own and takes only names from here.
#include <array>
#include <cstddef>
#include <string_view>

#include "decoders/decoder_services.h"
#include "decoders/report_kind.h"
#include "decoders/surface_observation_decoder.h"
#include "decoders/terminal_forecast_decoder.h"
#include "decoders/winds_aloft_decoder.h"
#include "oldform/report_types.h"

namespace xav {

inline constexpr std::array kReportKinds{
    ReportKind{oldform::kForecastType, "TERMINAL FORECASTS", "DOFT", "TERMINAL REPORTS", DecodeTerminalForecast},
    ReportKind{oldform::kObservationType, "SURFACE WEATHER OBSERVATIONS", "DOSA", "SURFACE OBSERVATIONS", DecodeSA},
    ReportKind{oldform::kWindsType, "WINDS ALOFT", "DOFD", "WINDS ALOFT", DecodeWindsAloft},
};

// The kind whose type code this is; nothing for any other text, whose
// lines are stored but never decoded.
constexpr const ReportKind* FindReportKind(std::string_view type) {
  for (const ReportKind& kind : kReportKinds) {
    if (kind.type == type) return &kind;
  }
  return nullptr;
}

// The kind of a type code that the table holds, for code that names a
// kind: a code it does not hold does not compile.
// (By index: the undefined-behaviour sanitizer makes a comparison of a
// pointer with null no constant expression.)
consteval const ReportKind& ReportKindOf(std::string_view type) {
  for (std::size_t i = 0; i < kReportKinds.size(); ++i) {
    if (kReportKinds[i].type == type) return kReportKinds[i];
  }
  throw "no such report kind";
}

// Decodes one stored line (the pre-decoded capture line with its CR LF)
// into its section of 1_XAV.DAT. A failure ends this decoding at once: the
// lines already written stay, the failure is reported to the services, and
// the call returns as after a normal end.
void DecodeReport(DecoderServices& services, const ReportKind& kind, std::string_view line);

}  // namespace xav
