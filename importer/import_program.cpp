#include "importer/import_program.h"

#include <fstream>
#include <optional>
#include <variant>

#include "importer/capture_assembly.h"
#include "importer/messages.h"
#include "importer/output_file.h"
#include "importer/report_reader.h"
#include "importer/station_names.h"
#include "xavcis/version.h"

namespace xav::import {
namespace {

constexpr std::string_view kProgram = "xavcis-import";

struct Options {
  std::vector<std::string> inputs;
  std::optional<std::string> output;
  std::optional<std::string> ident;
  bool verbose = false;
  bool help = false;
  bool version = false;
};

struct UsageError {
  std::string why;
};

// -o FILE, --output FILE, --output=FILE (and -oFILE); likewise --ident.
std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& arguments) {
  Options options;
  bool only_files = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (only_files || argument == "-" || !argument.starts_with("-")) {
      options.inputs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      only_files = true;
      continue;
    }
    const auto value_of = [&](std::string_view name,
                              std::optional<std::string>& into) -> std::optional<UsageError> {
      if (argument == name) {
        if (i + 1 >= arguments.size()) return UsageError{"option " + argument + " needs a file name"};
        into = arguments[++i];
      } else {
        into = argument.substr(name.size() + 1);
      }
      if (into->empty()) return UsageError{"option " + std::string(name) + " needs a file name"};
      return std::nullopt;
    };
    std::optional<UsageError> error;
    if (argument == "-o" || argument == "--output" || argument.starts_with("--output=")) {
      error = value_of(argument == "-o" ? "-o" : "--output", options.output);
    } else if (argument.starts_with("-o")) {
      options.output = argument.substr(2);
    } else if (argument == "--ident" || argument.starts_with("--ident=")) {
      error = value_of("--ident", options.ident);
    } else if (argument == "-v" || argument == "--verbose") {
      options.verbose = true;
    } else if (argument == "-h" || argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else {
      error = UsageError{"unknown option " + argument};
    }
    if (error) return *error;
  }
  return options;
}

}  // namespace

std::string HelpText() {
  return "Usage: xavcis-import [-o CAPTURE] [--ident FILE] [-v] [FILE...]\n"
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
         "  -h, --help     show this help\n"
         "      --version  show the version\n"
         "\n"
         "Exit status: 0 every report written (or replaced by a later one of its\n"
         "station), 1 a report could not be translated or had no room, 2 usage\n"
         "or an unreadable input, 3 nothing could be written.\n"
         "\n"
         "Then: xavcis CAPTURE (or xavcis-convert CAPTURE) in the Skyvane directory.\n";
}

int RunImport(const std::vector<std::string>& arguments, std::istream& standard_input,
              std::ostream& standard_output, std::ostream& standard_error) {
  const auto parsed = ParseArguments(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    standard_error << kProgram << ": " << error->why << "\n"
                   << "Try '" << kProgram << " --help'.\n";
    return exit_status::kUsage;
  }
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    standard_output << HelpText();
    return exit_status::kWritten;
  }
  if (options.version) {
    standard_output << kProgram << " " << kVersion << "\n";
    return exit_status::kWritten;
  }

  StationNames names;
  if (options.ident) {
    std::ifstream ident(*options.ident, std::ios::binary);
    if (!ident) {
      standard_error << kProgram << ": cannot read " << *options.ident << "\n";
      return exit_status::kUsage;
    }
    if (const auto fault = names.AddFromFile(ident)) {
      standard_error << kProgram << ": " << *options.ident << ": " << *fault << "\n";
      return exit_status::kUsage;
    }
  }

  ReportReader reader;
  const std::vector<std::string> inputs =
      options.inputs.empty() ? std::vector<std::string>{"-"} : options.inputs;
  for (const auto& input : inputs) {
    if (input == "-") {
      reader.Read(standard_input, "(standard input)");
      continue;
    }
    std::ifstream file(input, std::ios::binary);
    if (!file) {
      standard_error << kProgram << ": cannot read " << input << "\n";
      return exit_status::kUsage;
    }
    reader.Read(file, input);
    if (file.bad()) {
      standard_error << kProgram << ": cannot read " << input << "\n";
      return exit_status::kUsage;
    }
  }

  const auto assembly = AssembleCapture(reader.reports(), reader.tables(), names);
  for (const auto& line : CauseLines(assembly.errors, options.verbose)) {
    standard_error << kProgram << ": " << line << "\n";
  }
  ImportCounts counts = assembly.counts;
  counts.passed_over = reader.skipped_lines();
  if (assembly.Empty()) {
    standard_error << kProgram << ": no report to write\n";
    return exit_status::kNothing;
  }
  if (options.output) {
    if (const auto why = WriteWholeFile(*options.output, assembly.capture); !why.empty()) {
      standard_error << kProgram << ": " << why << "\n";
      return exit_status::kNothing;
    }
  } else {
    standard_output << assembly.capture;
    standard_output.flush();
    if (!standard_output) {
      standard_error << kProgram << ": cannot write to standard output\n";
      return exit_status::kNothing;
    }
  }
  standard_error << kProgram << ": " << SummaryLine(counts) << "\n";
  return assembly.LeftOut() ? exit_status::kLeftOut : exit_status::kWritten;
}

}  // namespace xav::import
