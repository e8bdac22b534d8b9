// Of a terminal forecast only the sky condition is decoded: cloud layers
// and ceilings (a cover word with the height word before it), the "OCNL"
// qualifier of a broken layer, and clear sky. Layers are taken wherever
// they stand, so later periods on the same line are listed too.
#include "decoders/terminal_forecast_decoder.h"

#include "decoders/pieces.h"
#include "decoders/report_section.h"
#include "oldform/sky_words.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {
namespace {

constexpr long kWordCapacity = 20;

// The height word gives hundreds of feet, after an optional designator:
// "C" makes the layer a ceiling, "M" and "E" are dropped. Of the digits
// after a designator at most three are kept (C2500 reads as 250).
std::string LayerText(std::string_view height, std::string_view cover_word, std::string_view cover_text) {
  // An empty height word (the cover word first, or after two spaces) fails here.
  if (FirstCharCode(height) >= 'A') {
    const auto digits = Mid(height, 2, 3);
    switch (height.front()) {
      case 'C': return Join({cover_word == oldform::kOvercast ? "MEASURED CEILING " : "CEILING ", digits, "00 FT"});
      case 'M':
      case 'E': return Join({digits, "00", cover_text});
      default: break;
    }
  }
  return Join({height, "00", cover_text});
}

// At most one rule applies to a word; a cover word is never read as CLR.
std::string WordText(const PieceTable& words, long i) {
  const auto word = words.At(i);
  if (word == oldform::kScattered) return LayerText(words.At(i - 1), word, " FT SCATTERED");
  if (word == oldform::kOvercast) return LayerText(words.At(i - 1), word, " FT OVERCAST");
  if (word == oldform::kBroken) {
    auto text = LayerText(words.At(i - 1), word, " FT BROKEN");
    if (words.At(i - 2) == "OCNL") text.insert(0, "OCCASSIONAL ");
    return text;
  }
  if (Contains(word, oldform::kClear)) return "CLEAR ";
  return {};
}

}  // namespace

void DecodeTerminalForecast(DecoderServices& services, const ReportKind& kind, std::string_view line) {
  AppendSectionHeading(services, kind, line);
  // The CR LF is no space, so only leading spaces go; the text after the
  // last space (normally the last group and the CR LF) is not a word.
  const auto words = SplitEndedBy(TrimSpaces(line), ' ', kWordCapacity);
  for (long i = 1; i <= words.Count(); ++i) {
    const auto text = WordText(words, i);
    if (!text.empty()) services.AppendReportLine(text + std::string(kCrLf));
  }
}

}  // namespace xav
