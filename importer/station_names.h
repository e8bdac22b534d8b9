#pragma once
// Today's four-letter identifiers and the three-letter ones of the old
// service, in this order: a line of an --ident file, the table of old
// identifiers (station_table.h), then for an identifier the table lacks
// the K rule (KICT was ICT) and the C rule (CYXU was YXU). There is no P
// rule: most stations of Alaska, Hawaii and the Pacific had identifiers of
// their own, which the table holds.
#include <istream>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include "importer/input_lines.h"

namespace xav::import {

struct OldIdentifier {
  enum class Source { kIdentFile, kTable, kRule };
  std::string text;
  Source source = Source::kRule;
  // Whether the table gives this old identifier to this very station: of
  // two stations that would share one, that one keeps it.
  bool TableOwns(std::string_view icao) const;
};

class StationNames {
 public:
  // Lines "ICAO OLD" (four and three letters or digits); blank lines and
  // lines starting with "#" are passed over. Returns the first fault, as
  // "line N: why", or nothing when the file was read whole. An old
  // identifier that the converter reads as sky is refused.
  std::optional<std::string> AddFromFile(ByteSource& file);
  std::optional<std::string> AddFromFile(std::istream& lines);

  std::optional<OldIdentifier> OldIdentifierOf(std::string_view icao) const;

  // The ICAO identifier that an old one stands for: the --ident file's,
  // then the table's, then the K rule's (for mapping station files back).
  std::optional<std::string> IcaoOf(std::string_view old_identifier) const;

 private:
  std::map<std::string, std::string, std::less<>> mapped_;
};

}  // namespace xav::import
