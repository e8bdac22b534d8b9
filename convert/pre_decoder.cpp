#include "convert/pre_decoder.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "decoders/report_kinds.h"
#include "decoders/stored_line.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {
namespace {

constexpr const ReportKind& kForecast = ReportKindOf("FT");
constexpr const ReportKind& kObservation = ReportKindOf("SA");
constexpr const ReportKind& kWinds = ReportKindOf("FD");
// A special observation, which is stored as an observation.
constexpr std::string_view kSpecialObservationType = "RS";

constexpr std::string_view kIdentifierMessage = "% Identifier";
// A line that holds any of them is the service's, not a report. (The title
// of the weather menu drops a line only after the test of the second
// character, but a line dropped by either test is dropped alike.)
constexpr std::array<std::string_view, 10> kChatterWords{
    "ID:",     "choice",     "CompuServe", "One moment", "Host", "Off",
    "Connect", "NO CARRIER", "\x04",       "AVIATION WEATHER"};

// For each byte, the chatter words that begin with it, one bit per word:
// a line is looked at once, and only where a word can begin.
constexpr std::array<std::uint16_t, 256> kWordsBeginningWith = [] {
  static_assert(kChatterWords.size() <= 16, "one bit per word");
  std::array<std::uint16_t, 256> words{};
  for (std::size_t w = 0; w < kChatterWords.size(); ++w) {
    words[static_cast<unsigned char>(kChatterWords[w].front())] |= static_cast<std::uint16_t>(1u << w);
  }
  return words;
}();
static_assert(kWordsBeginningWith[static_cast<unsigned char>('%')] == 0,
              "the identifier message is looked for apart from the chatter words");

constexpr std::array<std::string_view, 8> kLevelTemperature{"",    "+02", "-16", "-24",
                                                            "-32", "-40", "-48", "-56"};

// A winds row as it is stored: identifier + " FD " + groups.
std::string WindsRow(std::string_view identifier, std::string_view groups) {
  std::string row(identifier);
  row.append(" ").append(kWinds.type).append(" ").append(groups);
  return row;
}

// Report type at characters 5 and 6, unless character 4 is "(".
bool IsReportOfType(std::string_view line, std::string_view type) {
  return StoredLine(line).type() == type && !CharIs(line, 4, '(');
}

}  // namespace

PreDecoder::PreDecoder(LineTable& lines, StationList& stations, Clock& clock, RandomSource& random)
    : lines_(lines), stations_(stations), clock_(clock), random_(random) {}

void PreDecoder::StoreHeading(std::string_view heading) { lines_.Store(DosLine(heading)); }

void PreDecoder::EnterObservation(std::string_view line) {
  stations_.Add(StoredLine(line).station());
  if (!surface_heading_done_) {
    StoreHeading(kObservation.heading);
    surface_heading_done_ = true;
  }
  winds_mode_ = false;
}

CaptureLineKind ClassifyCaptureLine(std::string_view line) {
  // Menus and indented continuations have a space for their second character.
  bool chatter = CharIs(line, 2, ' ');
  std::size_t at = 0;
  for (; !chatter && at < line.size(); ++at) {
    const char c = line[at];
    if (c == kIdentifierMessage.front()) {
      if (line.substr(at).starts_with(kIdentifierMessage)) return CaptureLineKind::kIdentifierMessage;
      continue;
    }
    for (unsigned words = kWordsBeginningWith[static_cast<unsigned char>(c)]; words != 0; words &= words - 1) {
      if (line.substr(at).starts_with(kChatterWords[static_cast<std::size_t>(std::countr_zero(words))])) {
        chatter = true;
        break;
      }
    }
  }
  // Chatter, unless the rest of the line holds the identifier message,
  // which comes before every other rule.
  for (at = line.find(kIdentifierMessage.front(), at); at != std::string_view::npos;
       at = line.find(kIdentifierMessage.front(), at + 1)) {
    if (line.substr(at).starts_with(kIdentifierMessage)) return CaptureLineKind::kIdentifierMessage;
  }
  return chatter ? CaptureLineKind::kChatter : CaptureLineKind::kOther;
}

// The rules in their order: the identifier message and the three kinds of
// chatter end the look at a line when they apply (one look finds which
// applies), the others are all tried in turn.
bool PreDecoder::PreDecodeLine(std::string_view line, std::string& kept) {
  switch (ClassifyCaptureLine(line)) {
    case CaptureLineKind::kIdentifierMessage: {
      // The service's answer for a station without a winds row.
      const std::string winds = MakeSubstituteWinds(clock_, random_);
      StoreHeading(kWinds.heading);
      kept = WindsRow(Mid(line, 14, 3), winds);
      winds_mode_ = true;
      return true;
    }
    case CaptureLineKind::kChatter:
      winds_mode_ = false;
      return false;
    case CaptureLineKind::kOther:
      break;
  }

  kept.assign(line);
  if (IsReportOfType(kept, kForecast.type)) {
    if (!forecast_heading_done_) {
      StoreHeading(kForecast.heading);
      forecast_heading_done_ = true;
    }
    winds_mode_ = false;
  }
  if (IsReportOfType(kept, kObservation.type)) EnterObservation(kept);
  if (IsReportOfType(kept, kSpecialObservationType)) {
    kept.replace(4, 2, kObservation.type);  // from here on an ordinary observation line
    EnterObservation(kept);
  }
  if (Left(kept, 8) == "FT  3000") {
    StoreHeading(kWinds.heading);
    winds_mode_ = true;
    kept.clear();  // the table header itself is not kept
  }
  if (!kept.empty() && winds_mode_) {
    // Character 4 is dropped: BOS 3127 3238+04 becomes BOS FD 3127 3238+04.
    kept = WindsRow(StoredLine(kept).station(), Mid(kept, 5));
  }
  return !kept.empty();
}

void DropRepeatedWinds(LineTable& lines) {
  std::string last_identifier;
  for (std::size_t j = 0; j < lines.entries().size(); ++j) {
    const StoredLine entry(lines.entries()[j].text);
    if (entry.type() != kWinds.type) continue;
    std::string identifier(entry.station());
    if (identifier == last_identifier) lines.Blank(j);
    last_identifier = std::move(identifier);
  }
}

std::string MakeSubstituteWinds(Clock& clock, RandomSource& random) {
  random.Seed(static_cast<std::uint64_t>(SecondsSinceMidnight(clock.Now())));
  std::string row;
  for (const std::string_view temperature : kLevelTemperature) {
    double direction = RoundHalfEven(27 * random.NextUniform() + 10);
    if (direction > 36) direction = 36;
    const double speed = RoundHalfEven(40 * random.NextUniform() + 1);
    std::string speed_text = PlainNumber(speed);
    if (speed_text.size() == 1) speed_text.insert(0, "0");
    row += PlainNumber(direction) + speed_text + std::string(temperature) + " ";
  }
  return row;
}

}  // namespace xav
