// A surface observation is read by position and by a few fixed patterns,
// not by a grammar: the first pressure group (a space, three digits, "/")
// splits the line into a head and a tail. The head ends with the visibility
// characters and holds the time and the sky layers as space-ended tokens;
// the tail's slash-ended fields are, in order, sea-level pressure,
// temperature, dew point and wind. The altimeter group is never read: the
// altimeter setting is worked out from the sea-level pressure.
#include "decoders/surface_observation_decoder.h"

#include <array>
#include <cmath>

#include "decoders/pieces.h"
#include "decoders/report_section.h"
#include "oldform/sky_words.h"
#include "oldform/weather_letters.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {
namespace {

constexpr long kTokenCapacity = 20;
constexpr long kFieldCapacity = 20;
constexpr double kMillibarsPerInchOfMercury = 33.86387;

struct Cover {
  std::string_view plain;  // the token, thin covers carry a leading "-"
  std::string_view thin;
  std::string_view after_plain_height;
  std::string_view after_designated_height;  // after an "M" or "E" height
};

constexpr std::array kCovers{
    Cover{oldform::kScattered, "-SCT", " FT SCATTERED", " FT SCATTERED"},
    Cover{oldform::kBroken, "-BKN", " FT BROKEN", " FT BROKEN"},
    Cover{oldform::kOvercast, "-OVC", " FT OVERCAST", " FT OVERCAST "},
};

const Cover* CoverOf(std::string_view token) {
  for (const auto& cover : kCovers) {
    if (token == cover.plain || token == cover.thin) return &cover;
  }
  return nullptr;
}

// Whether the character at position is a digit. The scan reads every
// position it names, so one below 1 (a "/" among the first three characters
// of the line) fails with 5.
bool DigitAt(std::string_view line, long position) {
  const auto c = Mid(line, position, 1);
  return !c.empty() && c.front() >= '0' && c.front() <= '9';
}

// The position of the "/" that closes the first pressure group, 0 when the
// line has none. A fraction such as 1 1/2 has too few digits to count. The
// three characters before each "/" are all read; the one before them only
// when those three are digits.
long PressureSlash(std::string_view line) {
  for (long p = 1; p <= static_cast<long>(line.size()); ++p) {
    if (line[static_cast<std::size_t>(p - 1)] != '/') continue;
    const int digits = int{DigitAt(line, p - 1)} + int{DigitAt(line, p - 2)} + int{DigitAt(line, p - 3)};
    if (digits == 3 && Mid(line, p - 4, 1) == " ") return p;
  }
  return 0;
}

// The last two characters of the head: a visibility in miles and, as
// letters, the weather. A value of 0 or less (letters only, "-F") shows 1.
std::string VisibilityItem(std::string_view head) {
  const auto characters = TrimSpaces(Right(head, 2));
  const double miles = NumericValue(characters);
  const std::string visibility = miles <= 0 ? "1" : PlainNumber(miles);
  std::string_view weather;
  for (const char c : characters) {
    if (c < 'A' || c > 'Z') continue;
    for (const auto& entry : oldform::kWeatherLetters) {
      if (entry.letter == c) weather = entry.word;
    }
  }
  return Join({"VISIBILITY ", visibility, " MILES ", weather, kCrLf});
}

// Token 3 is the observation time; a cover word takes its height from the
// token before it; a token holding CLR stands for a clear sky. Each rule
// that applies overrides the text of the one before.
std::string SkyText(const PieceTable& tokens, long k) {
  const auto token = tokens.At(k);
  std::string text;
  if (k == 3) text = Join({token, "Z"});
  if (const Cover* cover = CoverOf(token)) {
    const auto height = TrimSpaces(tokens.At(k - 1));
    text = Join({height, "00", cover->after_plain_height});
    // An empty height (a cover word first, or after two spaces) fails here.
    if (FirstCharCode(height) >= 'A' && (height.front() == 'M' || height.front() == 'E')) {
      text = Join({Mid(height, 2, 3), "00", cover->after_designated_height});
    }
  }
  if (Contains(token, oldform::kClear)) text = "CLEAR ";
  return text;
}

// Three digits of sea-level pressure in millibars without the leading 9 or
// 10: above 550 the pressure is below 1000 (987 is 998.7), otherwise at or
// above it (150 is 1015.0).
std::string SeaLevelPressureItem(std::string_view field) {
  const std::string prefix = NumericValue(field) > 550 ? "9" : "10";
  const double whole = RoundHalfEven(NumericValue(Left(field, 2)));
  const double tenth = RoundHalfEven(NumericValue(Right(field, 1)));
  std::string pressure = Join({PlainNumber(whole), ".", PlainNumber(tenth)});
  pressure = NumericValue(pressure) >= 10 ? prefix + pressure : prefix + "0" + pressure;
  const double millibars = NumericValue(pressure);
  const double inches = millibars / kMillibarsPerInchOfMercury;
  return Join({"SEA-LEVEL PRESSURE ", FixedDecimals(millibars, 1), " MILLIBARS", kCrLf, "ALTIMETER SETTING ",
               FixedDecimals(inches, 2), " INCHES", kCrLf});
}

// Degrees Fahrenheit as reported, with degrees Celsius rounded down.
std::string TemperatureItem(std::string_view label, std::string_view field) {
  const double fahrenheit = RoundHalfEven(NumericValue(field));
  const double celsius = std::floor((fahrenheit - 32) * 5 / 9);
  return Join({label, field, " DEG F (", PlainNumber(celsius), ") C", kCrLf});
}

// DDSS with an optional leading letter and an optional gust GSS; calm
// (0000) is shown as a light north wind.
std::string WindItem(std::string_view field) {
  std::string wind(field);
  // An empty wind field fails here.
  const int first = FirstCharCode(wind);
  if (first >= 'A' && first <= 'Z') wind.erase(0, 1);
  if (wind == "0000") wind = "3601";
  std::string text = Join({"WIND FROM ", Mid(wind, 1, 2), "0 DEGREES AT ", Mid(wind, 3, 2), " KNOTS "});
  if (const long gust = FindText(wind, "G"); gust != 0) {
    text += Join({"GUSTING TO ", Mid(wind, gust + 1, 2)});
  }
  return text + std::string(kCrLf);
}

// Fields beyond the wind (remarks that hold "/") give empty items.
std::string FieldItem(std::string_view field, long k) {
  switch (k) {
    case 1: return SeaLevelPressureItem(field);
    case 2: return TemperatureItem("TEMPERATURE ", field);
    case 3: return TemperatureItem("DEW POINT ", field);
    case 4: return WindItem(field);
    default: return std::string(kCrLf);
  }
}

}  // namespace

void DecodeSA(DecoderServices& services, const ReportKind& kind, std::string_view line) {
  AppendSectionHeading(services, kind, line);
  const long p = PressureSlash(line);
  if (p == 0) return;

  // The tail starts at the space before the pressure group and stops five
  // characters before the line end, leaving out "/", the altimeter digits
  // and CR LF of the usual ending.
  const auto head = TrimSpaces(Mid(line, 1, p - 5));
  const auto tail = TrimSpaces(Mid(line, p - 4, static_cast<long>(line.size()) - p));

  services.AppendReportLine(VisibilityItem(head));

  const auto tokens = SplitEndedBy(head, ' ', kTokenCapacity);
  for (long k = 1; k <= tokens.Count(); ++k) {
    const auto text = SkyText(tokens, k);
    if (!text.empty()) services.AppendReportLine(text + std::string(kCrLf));
  }

  const auto fields = SplitEndedBy(tail, '/', kFieldCapacity);
  for (long k = 1; k <= fields.Count(); ++k) {
    services.AppendReportLine(FieldItem(fields.At(k), k));
  }
}

}  // namespace xav
