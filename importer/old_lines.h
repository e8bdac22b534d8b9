#pragma once
// The lines of the old form that an observation and a forecast become,
// with the documented limits of what the converter shows of them.
#include <string>
#include <string_view>
#include <vector>

#include "importer/import_error.h"
#include "importer/reports.h"

namespace xav::import {

struct OldLine {
  std::string text;           // without a line end
  std::vector<Cause> limits;  // what the converter cannot show of the report
  int decoded_lines = 0;      // the non-empty lines its decoding adds to the converter's report
};

// III SA hhmm sky... [weather] visibility ppp/TT/DD/ddss/aaa (RS for a
// SPECI). The converter reads it by position: the first pressure group
// (a space, three digits, "/") ends the head, whose last two characters
// are the visibility and its weather letter; the tail's fields are the
// pressure, temperature, dew point and wind; the tail ends five characters
// before the line end, so the altimeter keeps three characters.
OldLine ObservationLine(const Observation& observation, std::string_view old_id);

// III FT ddhhhh, the first period's sky, visibility and weather and wind,
// then each later period's change word and sky, as far as the converter's
// twenty words reach; the last piece, which the converter never reads, is
// no sky word.
OldLine ForecastLine(const Forecast& forecast, std::string_view old_id);

// The converter reads at most this many space-ended words of a forecast line.
inline constexpr std::size_t kForecastWordsRead = 20;

}  // namespace xav::import
