/*
 * Turns the command line into an ImportOptions, or into the first UsageError met. One pass over
 * the arguments sorts files from options and checks stations, distance and region as they are
 * read. Only after the pass are the options held against each other, and a request for help or the
 * version skips that step. Files are not opened here, so a wrong file name shows up later. The
 * help text at the end is separate from the parser: a new option has to be added to both.
 */
#include "importer/import_options.h"

#include <charconv>
#include <string_view>

#include "importer/weather_service.h"
#include "text/ascii_case.h"

namespace xav::import {
namespace {

// The identifiers of a comma-separated list, in capitals.
std::optional<std::vector<std::string>> StationList(std::string_view list) {
  // With "KDSM,KORD" the first comma is at 4, so "KDSM" is taken and five characters are dropped,
  // leaving "KORD". Without a comma, find gives npos, substr takes the rest and the loop ends. One
  // refused item refuses the whole list; order and duplicates are kept.
  std::vector<std::string> stations;
  while (true) {
    const auto comma = list.find(',');
    const auto item = list.substr(0, comma);
    const auto station = StationIdentifierFrom(item);
    if (!station) return std::nullopt;
    stations.push_back(*station);
    if (comma == std::string_view::npos) return stations;
    list.remove_prefix(comma + 1);
  }
}

// Reads a number that must fill the whole text: "150" passes, "150nm" does not, because from_chars
// stops before the end. The decimal sign is a point in any locale.
std::optional<double> PositiveNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Written as !(value > 0) so that a NaN, which from_chars accepts as "nan", is refused too;
  // value <= 0 would let it by. Infinity falls to the upper limit, and 10800 itself is still
  // accepted.
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0) || value > 10800) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::variant<ImportOptions, UsageError> ParseImportOptions(const std::vector<std::string>& arguments) {
  ImportOptions options;
  bool only_files = false;
  // The body moves i as well: value_of steps over a separate value and --near over its two, so
  // that neither is taken for a file afterwards.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // "-" alone is an input, not an option. After "--" even "-v" is a file name.
    if (only_files || argument == "-" || !argument.starts_with("-")) {
      options.inputs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      only_files = true;
      continue;
    }
    // NAME VALUE or NAME=VALUE; a value may not be empty.
    std::optional<UsageError> error;
    // To be called only when argument is name itself or name followed by '=': the second form is
    // cut at name.size() + 1, so "--output=a.dat" gives "a.dat" from position 9. The reference
    // argument was bound before ++i and still means the option. On failure error is set and the
    // result is empty.
    const auto value_of = [&](std::string_view name, std::string_view what) -> std::optional<std::string> {
      std::string value;
      if (argument == name) {
        if (i + 1 >= arguments.size()) {
          error = UsageError{"option " + argument + " needs " + std::string(what)};
          return std::nullopt;
        }
        value = arguments[++i];
      } else {
        value = argument.substr(name.size() + 1);
      }
      if (value.empty()) error = UsageError{"option " + std::string(name) + " needs " + std::string(what)};
      if (error) return std::nullopt;
      return value;
    };
    // The '=' right after the name keeps options with a common beginning apart: "--stations=KDSM"
    // starts with "--state", but the next character is 'n'.
    const auto is = [&](std::string_view name) {
      return argument == name ||
             (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=');
    };
    if (argument == "-o" || is("--output")) {
      options.output = value_of(argument == "-o" ? "-o" : "--output", "a file name");
    } else if (argument.starts_with("-o") && !argument.starts_with("--")) {
      // The attached form, as -oa.dat. A bare "-o" was taken by the branch above, so there is at
      // least one character left here.
      options.output = argument.substr(2);
    } else if (is("--ident")) {
      options.ident = value_of("--ident", "a file name");
    } else if (is("--stations")) {
      // When the value is lacking, value_of has set error already, and the check at the end of the
      // loop body reports it.
      if (const auto list = value_of("--stations", "a list of ICAO identifiers")) {
        options.stations = StationList(*list);
        if (!options.stations)
          error = UsageError{"--stations " + *list + ": not a list of four-letter identifiers, as KDSM,KORD"};
      }
    } else if (argument == "--near") {
      // Takes two separate words and has no '=' form. With the arguments --near KDSM 150, i is 0
      // and i + 2 is 2, below the size of 3; one word fewer is an error.
      if (i + 2 >= arguments.size()) {
        error = UsageError{"option --near needs a station and nautical miles, as --near KDSM 150"};
      } else {
        const auto station = StationIdentifierFrom(arguments[i + 1]);
        const auto miles = PositiveNumber(arguments[i + 2]);
        if (!station)
          error = UsageError{"--near " + arguments[i + 1] + ": not a four-letter identifier"};
        else if (!miles)
          error =
              UsageError{"--near " + arguments[i + 1] + " " + arguments[i + 2] + ": not a distance in nautical miles"};
        else
          options.near = NearStation{*station, *miles};
        i += 2;
      }
    } else if (is("--state")) {
      if (const auto state = value_of("--state", "a state or province, as IA or ON")) {
        // Put in capitals before the check, so "ia" is as good as "IA"; the message quotes the
        // value as it was typed.
        options.state = AsciiUpper(*state);
        if (!IsRegionCode(*options.state))
          error = UsageError{"--state " + *state + ": not a state or province, as IA or ON"};
      }
    } else if (argument == "--refresh") {
      options.refresh = true;
    } else if (argument == "--fetch") {
      options.fetch = true;
    } else if (is("--source")) {
      options.source = value_of("--source", "an address");
    } else if (is("--cacert")) {
      options.cacert = value_of("--cacert", "a file name");
    } else if (is("--save")) {
      options.save = value_of("--save", "a file name");
    } else if (argument == "-v" || argument == "--verbose") {
      options.verbose = true;
    } else if (argument == "-q" || argument == "--quiet") {
      options.quiet = true;
    } else if (argument == "-h" || argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else {
      error = UsageError{"unknown option " + argument};
    }
    // The first error ends the parse, also when --help stands before or after it: "--help --bogus"
    // is an error, not the help.
    if (error) return *error;
  }
  // Returned before the combinations are checked, so "--help --fetch" shows the help instead of
  // asking for stations.
  if (options.help || options.version) return options;
  // Counts the kinds of selection, not how often one was given: --state IA --state ON counts 1 and
  // the last one holds, while --state IA --near KDSM 150 counts 2 and is refused below.
  const int selections = int{options.stations.has_value()} + int{options.near.has_value()} +
                         int{options.state.has_value()} + int{options.refresh};
  if (selections > 1) return UsageError{"one of --stations, --near, --state and --refresh at a time"};
  if (options.fetch && selections == 0) {
    return UsageError{"--fetch needs the stations: --stations, --near, --state or --refresh"};
  }
  // A "-" counts as a file here as well. The message names the first one only.
  if (options.fetch && !options.inputs.empty()) return UsageError{"--fetch reads no file: " + options.inputs[0]};
  if (!options.fetch && (options.source || options.cacert || options.save)) {
    return UsageError{"--source, --cacert and --save go with --fetch"};
  }
  if (options.quiet && options.verbose) return UsageError{"-q and -v are each other's opposites"};
  return options;
}

// The limits, defaults and exit statuses are written out in the text and follow no constant, so a
// change to one of them in the code needs a change here.
std::string ImportHelpText() {
  return "Usage: xavcis-import [-o CAPTURE] [--ident FILE] [SELECTION] [-v | -q] [FILE...]\n"
         "       xavcis-import --fetch SELECTION [-o CAPTURE] [--save FILE] [--source URL]\n"
         "                     [--cacert FILE] [--ident FILE] [-v | -q]\n"
         "Turns today's METAR/SPECI, TAF and FB winds-aloft reports into a capture\n"
         "that xavcis and xavcis-convert convert like any other.\n"
         "\n"
         "  FILE           reports as text: one a line, WMO bulletins, or both;\n"
         "                 standard input when none is given or FILE is -\n"
         "  -o, --output CAPTURE\n"
         "                 write the capture to CAPTURE (replaced whole, or left\n"
         "                 as it was); standard output without it\n"
         "      --ident FILE\n"
         "                 lines \"ICAO OLD\" (as EGLL LHR) for stations that the\n"
         "                 built-in table of old identifiers lacks or maps otherwise\n"
         "  -v, --verbose  name every report left out or written with a limit\n"
         "  -q, --quiet    say nothing but errors\n"
         "  -h, --help     show this help\n"
         "      --version  show the version\n"
         "\n"
         "SELECTION (at most 100 stations, of those that reported):\n"
         "      --stations KDSM,KORD,...   these stations\n"
         "      --near ICAO NM             the stations within NM nautical miles, nearest first\n"
         "      --state XX                 a US state or Canadian province (IA, ON)\n"
         "      --refresh                  the stations of this directory's XXX-MET.DAT files\n"
         "\n"
         "Fetching today's reports from the weather service:\n"
         "      --fetch        ask the service for the selected stations' reports\n"
         "      --save FILE    keep what the service answered, to read again later\n"
         "      --source URL   the service's address (else XAVCIS_WEATHER_URL, else\n"
         "                     https://aviationweather.gov/api/data/)\n"
         "      --cacert FILE  the certificates to trust (else SSL_CERT_FILE,\n"
         "                     CURL_CA_BUNDLE or the system's)\n"
         "\n"
         "Exit status: 0 every report written (or replaced by a later one of its\n"
         "station), 1 a report, row, table or product left out, 2 usage or an\n"
         "unreadable input, 3 nothing could be written, 4 the weather service could\n"
         "not be reached or refused the request.\n"
         "\n"
         "Then: xavcis CAPTURE (or xavcis-convert CAPTURE) in the Skyvane directory.\n";
}

}  // namespace xav::import
