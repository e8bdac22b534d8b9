#pragma once
// Synthetic captures of an aviation-weather session, in the sizes the
// benchmarks convert.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace xav::bench {

enum class CaptureSize {
  // One station with one observation, forecast and winds row: what the
  // program's start and its fixed work cost.
  kOne,
  // 20 stations, one observation, forecast and winds row each.
  kTypical,
  // 100 stations (the station list's capacity), each with an observation
  // (every tenth a special one), a forecast and a row of a 100-row winds
  // table.
  kFull,
  // The most decoding one capture can ask for: one station with 100
  // observations, then forecasts of the same station until the line table
  // holds exactly its 3999 entries, every line the fullest its decoder
  // knows. Every entry is decoded once per observation, so the decoded
  // report outgrows what the station-file pass can hold, and the
  // conversion ends with a failure there.
  kWorst,
  // The largest conversion that still runs to its summary: see the
  // generator for how it stays within the station-file pass's 4000 lines.
  kWorstComplete,
  // The full capture after 20 MB of the service's menus, which a user who
  // browses them leaves in the capture: the pre-decoder drops every line
  // of them.
  kChatter,
  // 1 GB of menus and nothing else: the pre-decoder against the reading
  // of the capture alone.
  kChatter1G,
};

std::optional<CaptureSize> ParseCaptureSize(std::string_view name);

// The capture file's bytes, every line ended by CR LF, handed to out piece
// by piece, so that the largest need not be held in memory.
void WriteCapture(CaptureSize size, const std::function<void(std::string_view)>& out);

// The whole capture as one text.
std::string GenerateCapture(CaptureSize size);

}  // namespace xav::bench
