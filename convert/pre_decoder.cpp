#include "convert/pre_decoder.h"

#include <array>
#include <string_view>
#include <utility>

#include "decoders/report_kinds.h"
#include "decoders/stored_line.h"
#include "oldform/report_types.h"
#include "oldform/winds_table.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {
namespace {

constexpr const ReportKind& kForecast = ReportKindOf("FT");
constexpr const ReportKind& kObservation = ReportKindOf("SA");
constexpr const ReportKind& kWinds = ReportKindOf("FD");

constexpr std::array<std::string_view, 8> kLevelTemperature{"", "+02", "-16", "-24", "-32", "-40", "-48", "-56"};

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

PreDecoder::PreDecoder(StoreLine store_line, StationList& stations, Clock& clock, RandomSource& random)
    : store_line_(std::move(store_line)), stations_(stations), clock_(clock), random_(random) {}

void PreDecoder::StoreHeading(std::string_view heading) { store_line_(DosLine(heading)); }

void PreDecoder::EnterObservation(std::string_view line) {
  stations_.Add(StoredLine(line).station());
  if (!surface_heading_done_) {
    StoreHeading(kObservation.heading);
    surface_heading_done_ = true;
  }
  winds_mode_ = false;
}

// The rules in their order: the identifier message and the three kinds of
// chatter end the look at a line when they apply (one look finds which
// applies), the others are all tried in turn.
bool PreDecoder::PreDecodeLineOf(CaptureLineKind kind, std::string_view line, std::string& kept) {
  if (kind == CaptureLineKind::kIdentifierMessage) {
    // The service's answer for a station without a winds row.
    const std::string winds = MakeSubstituteWinds(clock_, random_);
    StoreHeading(kWinds.heading);
    kept = WindsRow(Mid(line, 14, 3), winds);
    winds_mode_ = true;
    return true;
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
  if (IsReportOfType(kept, oldform::kSpecialObservationType)) {
    SetReportType(kept, kObservation.type);  // from here on an ordinary observation line
    EnterObservation(kept);
  }
  if (kept.starts_with(oldform::kWindsHeaderStart)) {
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
