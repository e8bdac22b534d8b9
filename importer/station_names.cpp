/*
 * Translates between four-character ICAO identifiers and the old three-character ones. Pairs read
 * from a file are asked first, then the station table, and last a rule that drops or adds the
 * leading letter. Files therefore have to be added before the lookups they should affect.
 */
#include "importer/station_names.h"

#include <cstring>

#include "importer/groups.h"
#include "importer/station_table.h"
#include "oldform/sky_words.h"
#include "text/ascii_case.h"

namespace xav::import {
namespace {

bool IsIdentifier(std::string_view text, std::size_t length) {
  if (text.size() != length) return false;
  for (const char c : text) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

// False both when the table does not know the old identifier and when it gives it to another
// station.
bool OldIdentifier::TableOwns(std::string_view icao) const {
  const StationRecord* owner = FindStationByOldIdentifier(text);
  return owner != nullptr && owner->Icao() == icao;
}

std::optional<std::string> StationNames::AddFromFile(std::istream& lines) {
  StreamSource source(lines);
  return AddFromFile(source);
}

// Returns nothing on success, else a message about the first bad line. The pairs of the lines
// before it stay in mapped_.
std::optional<std::string> StationNames::AddFromFile(ByteSource& file) {
  InputLines lines(file);
  std::string line;
  bool too_long = false;
  long number = 0;
  while (lines.Next(line, too_long)) {
    ++number;
    if (too_long) return "line " + std::to_string(number) + ": longer than 64 KiB";
    const auto words = SplitWords(line);
    if (words.empty() || words[0].starts_with('#')) continue;
    const auto where = "line " + std::to_string(number) + ": ";
    if (words.size() != 2) return where + "expected ICAO OLD, as TJSJ SJU";
    const std::string icao = AsciiUpper(words[0]);
    const std::string old_id = AsciiUpper(words[1]);
    if (!IsIdentifier(icao, 4)) return where + "\"" + std::string(words[0]) + "\" is no four-letter identifier";
    if (!IsIdentifier(old_id, 3)) return where + "\"" + std::string(words[1]) + "\" is no three-letter identifier";
    // Checked on the upper-case form, as that is what is stored and later handed out.
    if (oldform::ReadsAsSky(old_id)) {
      return where + old_id + " reads as sky to the converter (a cover word, or it holds CLR)";
    }
    // A later line for the same station replaces the earlier one.
    mapped_[icao] = old_id;
  }
  // The loop also ends when a read fails, so only this test tells a broken file from a finished
  // one.
  if (lines.error() != 0) return std::string(std::strerror(lines.error()));
  return std::nullopt;
}

std::optional<OldIdentifier> StationNames::OldIdentifierOf(std::string_view icao) const {
  if (const auto found = mapped_.find(icao); found != mapped_.end()) {
    return OldIdentifier{found->second, OldIdentifier::Source::kIdentFile};
  }
  if (const StationRecord* station = FindStation(icao)) {
    return OldIdentifier{std::string(station->OldIdentifier()), OldIdentifier::Source::kTable};
  }
  // KDSM gives DSM. Other first letters have no rule, so such a station needs a line in a file or
  // a place in the table.
  if (icao.size() == 4 && (icao[0] == 'K' || icao[0] == 'C') && IsIdentifier(icao, 4)) {
    return OldIdentifier{std::string(icao.substr(1)), OldIdentifier::Source::kRule};
  }
  return std::nullopt;
}

std::optional<std::string> StationNames::IcaoOf(std::string_view old_identifier) const {
  // Searches by value, so if two stations were given the same old identifier, the first one met
  // answers.
  for (const auto& [icao, old_id] : mapped_) {
    if (old_id == old_identifier) return icao;
  }
  if (const StationRecord* station = FindStationByOldIdentifier(old_identifier)) {
    return std::string(station->Icao());
  }
  // A guess, not a lookup: DSM gives KDSM whether or not such a station exists. Only text that is
  // not three capitals or digits ends with no answer.
  if (IsIdentifier(old_identifier, 3)) return "K" + std::string(old_identifier);
  return std::nullopt;
}

}  // namespace xav::import
