#include "convert/pre_decoder.h"

#include <array>
#include <string_view>

#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {
namespace {

constexpr std::array<std::string_view, 9> kChatter{
    "ID:", "choice", "CompuServe", "One moment", "Host", "Off", "Connect", "NO CARRIER", "\x04"};

constexpr std::array<std::string_view, 8> kLevelTemperature{"",    "+02", "-16", "-24",
                                                            "-32", "-40", "-48", "-56"};

void StoreHeading(ConversionContext& context, std::string_view heading) {
  context.current_line = std::string(heading) + std::string(kCrLf);
  context.StoreLine();
}

// Report type at characters 5 and 6, unless character 4 is "(".
bool IsReportOfType(std::string_view line, std::string_view type) {
  return Mid(line, 5, 2) == type && !CharIs(line, 4, '(');
}

void EnterObservation(ConversionContext& context, std::string_view line) {
  context.AddStation(Left(line, 3));
  if (!context.surface_heading_done) {
    StoreHeading(context, "SURFACE WEATHER OBSERVATIONS");
    context.surface_heading_done = true;
  }
  context.winds_mode = false;
}

void Drop(ConversionContext& context, std::string& line) {
  line.clear();
  context.winds_mode = false;
}

}  // namespace

void PreDecodeLine(ConversionContext& context, std::string& line) {
  // The service's answer for a station without a winds row.
  if (Contains(line, "% Identifier")) {
    const std::string winds = MakeSubstituteWinds(context.clock(), context.random());
    StoreHeading(context, "WINDS ALOFT");
    line = std::string(Mid(line, 14, 3)) + " FD " + winds;
    context.winds_mode = true;
    return;
  }
  for (const std::string_view word : kChatter) {
    if (Contains(line, word)) return Drop(context, line);
  }
  if (CharIs(line, 2, ' ')) return Drop(context, line);  // menus, indented continuations
  if (Contains(line, "AVIATION WEATHER")) return Drop(context, line);

  if (IsReportOfType(line, "FT")) {
    if (!context.forecast_heading_done) {
      StoreHeading(context, "TERMINAL FORECASTS");
      context.forecast_heading_done = true;
    }
    context.winds_mode = false;
  }
  if (IsReportOfType(line, "SA")) EnterObservation(context, line);
  if (IsReportOfType(line, "RS")) {
    line.replace(4, 2, "SA");  // a special observation counts as an observation
    EnterObservation(context, line);
  }
  if (Left(line, 8) == "FT  3000") {
    StoreHeading(context, "WINDS ALOFT");
    context.winds_mode = true;
    line.clear();  // the table header itself is not kept
  }
  if (!line.empty() && context.winds_mode) {
    line = std::string(Left(line, 3)) + " FD " + std::string(Mid(line, 5));
  }
}

void DropRepeatedWinds(ConversionContext& context) {
  std::string last_identifier;
  for (std::string& entry : context.line_table) {
    if (Mid(entry, 5, 2) != "FD") continue;
    std::string identifier(Left(entry, 3));
    if (identifier == last_identifier) entry.clear();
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
