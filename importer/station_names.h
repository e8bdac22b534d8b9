#pragma once
// Four-letter identifiers of today and the three-letter identifiers of the
// old service: K (the contiguous states) and P (Alaska, Hawaii, the
// Pacific) are dropped, other identifiers need a line of an --ident file.
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace xav::import {

class StationNames {
 public:
  // Lines "ICAO OLD" (four and three letters or digits); blank lines and
  // lines starting with "#" are passed over. Returns the first fault, as
  // "line N: why", or nothing when the file was read whole.
  std::optional<std::string> AddFromFile(std::istream& lines);

  // An --ident line comes first, then the K and P rule.
  std::optional<std::string> OldIdentifier(std::string_view icao) const;

 private:
  std::map<std::string, std::string, std::less<>> mapped_;
};

// The decoders take a cover word (BKN, SCT, OVC) or a text holding CLR for
// sky, wherever it stands.
bool DecoderMisreadsIdentifier(std::string_view old_id);

}  // namespace xav::import
