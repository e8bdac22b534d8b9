#include "importer/import_program.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <variant>

#include "importer/capture_assembly.h"
#include "importer/fetching.h"
#include "importer/import_options.h"
#include "importer/messages.h"
#include "importer/output_file.h"
#include "importer/report_reader.h"
#include "importer/station_names.h"
#include "importer/station_selection.h"
#include "platform/http/curl_fetcher.h"
#include "platform/http/fetch_settings.h"
#include "xavcis/version.h"

namespace xav::import {
namespace {

constexpr std::string_view kProgram = "xavcis-import";

int UsageFailure(std::ostream& standard_error, const std::string& why) {
  standard_error << kProgram << ": " << why << "\n"
                 << "Try '" << kProgram << " --help'.\n";
  return exit_status::kUsage;
}

std::vector<std::string> FilesOfThisDirectory() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Reads the input files (standard input for "-"); the reason when one
// cannot be read.
std::optional<std::string> ReadInputs(const std::vector<std::string>& inputs, std::istream& standard_input,
                                      ReportReader& reader) {
  for (const auto& input : inputs) {
    if (input == "-") {
      reader.Read(standard_input, "(standard input)");
      continue;
    }
    std::ifstream file(input, std::ios::binary);
    if (!file) return "cannot read " + input;
    reader.Read(file, input);
    if (file.bad()) return "cannot read " + input;
  }
  return std::nullopt;
}

// What --fetch brings, read as files are; the exit status it sets, if any.
struct Fetched {
  std::optional<int> status;  // 4 when no observation came, 2 for bad settings
  bool partial = false;       // some product is missing
};

Fetched FetchInto(const ImportOptions& options, const StationSelection& selection, const ImportWorld& world,
                  ReportReader& reader, std::ostream& standard_error) {
  const char* environment_base = std::getenv(std::string(kServiceBaseVariable).c_str());
  const auto base = ResolveServiceBase(options.source, environment_base);
  if (!base.error.empty()) return {UsageFailure(standard_error, base.error), false};
  auto settings = http::MakeFetchSettings(ImportUserAgent(), options.cacert.value_or(""), http::ReadFetchEnvironment());
  if (!settings.error.empty()) return {UsageFailure(standard_error, settings.error), false};

  std::unique_ptr<http::Fetcher> own;
  http::Fetcher* fetcher = world.fetcher;
  if (fetcher == nullptr) {
    own = std::make_unique<http::CurlFetcher>(settings.settings);
    fetcher = own.get();
  }
  const FetchPlan plan = PlanFetch(base.base, selection);
  StatusLine status;
  std::size_t shown = 0;
  if (world.status_line && !options.quiet) {
    status = [&](std::string_view line) {
      // One line, replaced as it goes: back to its start, and blanks over
      // what a longer line left.
      standard_error << "\r" << line;
      if (line.size() < shown) standard_error << std::string(shown - line.size(), ' ') << "\r" << line;
      shown = line.size();
      standard_error.flush();
    };
  }
  const FetchOutcome outcome = FetchPlanned(*fetcher, base.base, plan, status);
  if (shown > 0) standard_error << "\r" << std::string(shown, ' ') << "\r";

  if (options.save) {
    if (const auto why = WriteWholeFile(*options.save, outcome.saved); !why.empty()) {
      standard_error << kProgram << ": --save: " << why << "\n";
    }
  }
  for (const auto& failure : outcome.failures) standard_error << kProgram << ": " << failure << "\n";
  if (!outcome.any_observations) {
    standard_error << kProgram << ": the weather service could not be reached or refused the request: "
                   << "nothing written\n";
    return {exit_status::kUnreachable, false};
  }
  for (const auto& text : outcome.texts) {
    std::istringstream body(text.body);
    reader.Read(body, text.name);
  }
  if (!outcome.missing.empty()) {
    std::string missing;
    for (const auto& what : outcome.missing) missing += (missing.empty() ? "" : ", ") + what;
    standard_error << kProgram << ": written without what did not come: " << missing << "\n";
  }
  if (!plan.without_winds.empty() && !options.quiet) {
    std::string names;
    for (std::size_t k = 0; k < plan.without_winds.size() && k < 5; ++k) {
      names += (k == 0 ? "" : ", ") + plan.without_winds[k];
    }
    if (plan.without_winds.size() > 5) names += ", ...";
    standard_error << kProgram << ": " << WithThousands(static_cast<long>(plan.without_winds.size()))
                   << (plan.without_winds.size() == 1 ? " station lies" : " stations lie")
                   << " outside the winds table's region and get no winds (" << names << ")\n";
  }
  return {std::nullopt, !outcome.missing.empty()};
}

}  // namespace

std::string HelpText() { return ImportHelpText(); }

int RunImport(const std::vector<std::string>& arguments, std::istream& standard_input,
              std::ostream& standard_output, std::ostream& standard_error, const ImportWorld& world) {
  const auto parsed = ParseImportOptions(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return UsageFailure(standard_error, error->why);
  const ImportOptions& options = std::get<ImportOptions>(parsed);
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
  const auto chosen = SelectionOf(options, names, options.refresh ? FilesOfThisDirectory() : std::vector<std::string>{});
  if (const auto* why = std::get_if<std::string>(&chosen)) return UsageFailure(standard_error, *why);
  const StationSelection& selection = std::get<StationSelection>(chosen);

  ReportReader reader;
  bool partial = false;
  if (options.fetch) {
    const auto fetched = FetchInto(options, selection, world, reader, standard_error);
    if (fetched.status) return *fetched.status;
    partial = fetched.partial;
  } else {
    const auto inputs = options.inputs.empty() ? std::vector<std::string>{"-"} : options.inputs;
    if (world.input_terminal && std::find(inputs.begin(), inputs.end(), "-") != inputs.end()) {
      standard_error << kProgram << ": reading reports from the terminal until Ctrl-D\n";
    }
    if (const auto why = ReadInputs(inputs, standard_input, reader)) {
      standard_error << kProgram << ": " << *why << "\n";
      return exit_status::kUsage;
    }
  }

  const auto assembly = AssembleCapture(reader.reports(), reader.tables(), names, selection);
  if (!options.quiet) {
    for (const auto& line : CauseLines(assembly.errors, options.verbose)) {
      standard_error << kProgram << ": " << line << "\n";
    }
  }
  ImportCounts counts = assembly.counts;
  counts.passed_over = reader.skipped_lines();
  if (assembly.Empty()) {
    standard_error << kProgram << ": no report to write";
    if (selection.kind() != StationSelection::Kind::kAll) standard_error << " of the stations " << selection.Description();
    standard_error << "\n";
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
  if (!options.quiet) standard_error << kProgram << ": " << SummaryLine(counts) << "\n";
  return assembly.LeftOut() || partial ? exit_status::kLeftOut : exit_status::kWritten;
}

}  // namespace xav::import
