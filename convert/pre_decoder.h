#pragma once
// Capture pre-decoding: drops the service's chatter, enters observation
// stations, stores the heading lines and rewrites winds-aloft rows as
// identifier + " FD " + row.
#include <functional>
#include <string>
#include <string_view>

#include "convert/chatter.h"
#include "convert/line_table.h"
#include "convert/station_list.h"
#include "platform/clock.h"
#include "platform/random_source.h"

namespace xav {

class PreDecoder {
 public:
  // The conversion's StoreLine, which the headings go through as every kept
  // line does.
  using StoreLine = std::function<void(std::string text)>;

  // Headings go to store_line, observations' stations into stations; the
  // substitute winds rows are drawn from random, seeded from clock.
  PreDecoder(StoreLine store_line, StationList& stations, Clock& clock, RandomSource& random);

  // Looks at one capture line (without its line end): false when nothing
  // of it is kept (dropped, or emptied); otherwise true, with the text to
  // store, unchanged or rewritten, in kept (without its CR LF). kept is the
  // caller's buffer, used again for every line. may_hold_identifier false
  // tells that the line holds no "%".
  bool PreDecodeLine(std::string_view line, std::string& kept, bool may_hold_identifier = true) {
    // Most lines of a capture are chatter: they are done with at once.
    const CaptureLineKind kind = ClassifyCaptureLine(line, may_hold_identifier);
    if (kind == CaptureLineKind::kChatter) {
      winds_mode_ = false;
      return false;
    }
    return PreDecodeLineOf(kind, line, kept);
  }

  // Whether PreDecodeLine would drop the line at once, as chatter. A caller
  // that drops such lines itself calls ChatterDropped before it hands over
  // the next line: chatter ends a winds table. A capture that is mostly
  // menus is gone through this way without a call for each line.
  static bool IsChatter(std::string_view line, bool may_hold_identifier) {
    return ClassifyCaptureLine(line, may_hold_identifier) == CaptureLineKind::kChatter;
  }
  void ChatterDropped() { winds_mode_ = false; }
  // PreDecodeLine of a line that IsChatter found no chatter, without that
  // look again.
  bool PreDecodeOther(std::string_view line, std::string& kept, bool may_hold_identifier) {
    const bool identifier = may_hold_identifier && HoldsIdentifierMessage(line);
    return PreDecodeLineOf(identifier ? CaptureLineKind::kIdentifierMessage : CaptureLineKind::kOther, line, kept);
  }

 private:
  bool PreDecodeLineOf(CaptureLineKind kind, std::string_view line, std::string& kept);
  void StoreHeading(std::string_view heading);
  void EnterObservation(std::string_view line);

  StoreLine store_line_;
  StationList& stations_;
  Clock& clock_;
  RandomSource& random_;
  // True while the lines being read are rows of a winds-aloft table.
  bool winds_mode_ = false;
  // The two headings stored at most once per conversion.
  bool surface_heading_done_ = false;
  bool forecast_heading_done_ = false;
};

// Blanks every winds entry whose station is that of the winds entry before
// it, so that of a run of one station's winds rows only the first remains.
void DropRepeatedWinds(LineTable& lines);

// A winds-aloft row of eight groups with random winds and fixed
// temperatures, for a station the service could not give one for. The
// generator is seeded anew from the seconds since midnight at every call.
std::string MakeSubstituteWinds(Clock& clock, RandomSource& random);

}  // namespace xav
