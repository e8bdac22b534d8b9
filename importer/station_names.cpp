#include "importer/station_names.h"

#include "importer/tokens.h"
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

std::optional<std::string> StationNames::AddFromFile(std::istream& lines) {
  std::string line;
  long number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto words = SplitWords(line);
    if (words.empty() || words[0].starts_with('#')) continue;
    const auto where = "line " + std::to_string(number) + ": ";
    if (words.size() != 2) return where + "expected ICAO OLD, as TJSJ SJU";
    const std::string icao = AsciiUpper(words[0]);
    const std::string old_id = AsciiUpper(words[1]);
    if (!IsIdentifier(icao, 4)) return where + "\"" + std::string(words[0]) + "\" is no four-letter identifier";
    if (!IsIdentifier(old_id, 3)) return where + "\"" + std::string(words[1]) + "\" is no three-letter identifier";
    mapped_[icao] = old_id;
  }
  return std::nullopt;
}

std::optional<std::string> StationNames::OldIdentifier(std::string_view icao) const {
  if (const auto found = mapped_.find(icao); found != mapped_.end()) return found->second;
  if (icao.size() == 4 && (icao[0] == 'K' || icao[0] == 'P')) return std::string(icao.substr(1));
  return std::nullopt;
}

bool DecoderMisreadsIdentifier(std::string_view old_id) {
  return old_id == "BKN" || old_id == "SCT" || old_id == "OVC" ||
         old_id.find("CLR") != std::string_view::npos;
}

}  // namespace xav::import
