#pragma once
// xavcis-import's command line: the options as the program uses them, or
// why they cannot be used.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace xav::import {

struct NearStation {
  std::string icao;
  double nautical_miles = 0;
};

struct ImportOptions {
  std::vector<std::string> inputs;  // "-" for standard input
  std::optional<std::string> output;
  std::optional<std::string> ident;
  bool verbose = false;
  bool quiet = false;
  bool help = false;
  bool version = false;
  // The stations wanted: at most one of these four.
  std::optional<std::vector<std::string>> stations;  // ICAO identifiers, as given in capitals
  std::optional<NearStation> near;
  std::optional<std::string> state;
  bool refresh = false;
  // Fetching from the weather service instead of reading files.
  bool fetch = false;
  std::optional<std::string> source;
  std::optional<std::string> cacert;
  std::optional<std::string> save;

  bool HasSelection() const { return stations || near || state || refresh; }
};

struct UsageError {
  std::string why;
};

std::variant<ImportOptions, UsageError> ParseImportOptions(const std::vector<std::string>& arguments);

std::string ImportHelpText();

}  // namespace xav::import
