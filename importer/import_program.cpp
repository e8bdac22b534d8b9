/*
 * Runs the importer from arguments to exit status. Run takes the options, the identifier file and
 * the selection in that order, as each needs the one before. Reports, from files or from the
 * service, then pass through one ReportReader, whose sink gives them to a CaptureAssembler. The
 * capture is made when all reading is done and written last, so an earlier failure leaves the
 * output as it was. Messages go through Diagnostics, and standard output carries only the capture,
 * the help or the version.
 */
#include "importer/import_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <variant>

#include "importer/capture_assembly.h"
#include "importer/diagnostics.h"
#include "importer/fetching.h"
#include "importer/import_options.h"
#include "importer/input_lines.h"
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
// As the value of -o this means standard output, the same as no -o at all.
constexpr std::string_view kStandardOutput = "-";

// Returns the status so that a caller can say the reason and leave in one statement. It is for
// faults in the command line or settings; an unreadable file ends with the same status but without
// the hint at --help.
int UsageFailure(Diagnostics& say, const std::string& why) {
  say.Line(why);
  say.Plain("Try '" + std::string(kProgram) + " --help'.");
  return exit_status::kUsage;
}

// The error_code turns a directory that cannot be opened into an empty list instead of an
// exception. Names come without "./" and unfiltered, subdirectories included.
std::vector<std::string> FilesOfThisDirectory() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// A file opened for reading, or why it cannot be: a directory is no input.
struct OpenedFile {
  // Owned by this struct and closed by its destructor; -1 means nothing to close. A copy would
  // close the same descriptor twice, which is why Open fills in an existing one.
  int fd = -1;
  struct stat status {};
  std::string why;
  ~OpenedFile() {
    if (fd >= 0) ::close(fd);
  }
};

// The outcome is in file.why: empty means that file.fd can be read.
void Open(const std::string& name, OpenedFile& file) {
  file.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) {
    file.why = "cannot read " + name + ": " + std::strerror(errno);
  } else if (::fstat(file.fd, &file.status) == 0 && S_ISDIR(file.status.st_mode)) {
    file.why = "cannot read " + name + ": " + std::strerror(EISDIR);
  }
}

// Reads the input files (standard input for "-"), each once; the reason
// when one cannot be read.
std::optional<std::string> ReadInputs(const std::vector<std::string>& inputs, std::istream& standard_input,
                                      const ImportWorld& world, ReportReader& reader, Diagnostics& say) {
  // Files are known by device and inode, not by name, so "a.txt", "./a.txt" and a link to it count
  // as one.
  std::set<std::pair<dev_t, ino_t>> read;
  for (const auto& input : inputs) {
    if (input == "-") {
      int error = 0;
      // A negative descriptor means that the caller gives its input as a stream, which is read
      // instead.
      if (world.input_descriptor >= 0) {
        struct stat status {};
        if (::fstat(world.input_descriptor, &status) == 0 && S_ISDIR(status.st_mode)) error = EISDIR;
        DescriptorSource source(world.input_descriptor);
        if (error == 0) error = reader.Read(source, "(standard input)");
      } else {
        error = reader.Read(standard_input, "(standard input)");
      }
      // The first failure ends the reading. Reports read before it are not written, since Run
      // leaves before it assembles anything.
      if (error != 0) return "cannot read standard input: " + std::string(std::strerror(error));
      continue;
    }
    OpenedFile file;
    Open(input, file);
    if (!file.why.empty()) return file.why;
    if (!read.insert({file.status.st_dev, file.status.st_ino}).second) {
      say.Line(input + " is named twice: read once");
      continue;
    }
    // Declared after file, so it is destroyed first and the descriptor stays open for as long as
    // it is in use.
    DescriptorSource source(file.fd);
    if (const int error = reader.Read(source, input); error != 0) {
      return "cannot read " + input + ": " + std::strerror(error);
    }
  }
  return std::nullopt;
}

// What --fetch brings, read as files are; the exit status it sets, if any.
struct Fetched {
  std::optional<int> status;  // 4 when no observation came, 2 for bad settings
  bool partial = false;       // some product is missing
};

// Settings are checked first, so a bad address or certificate file ends with the usage status
// before anything is asked for. A status in the result tells Run to stop; without one Run goes on
// to assemble what was read.
Fetched FetchInto(const ImportOptions& options, const StationSelection& selection, const ImportWorld& world,
                  ReportReader& reader, Diagnostics& say) {
  const char* environment_base = std::getenv(std::string(kServiceBaseVariable).c_str());
  const auto base = ResolveServiceBase(options.source, environment_base);
  if (!base.error.empty()) return {UsageFailure(say, base.error), false};
  auto settings = http::MakeFetchSettings(ImportUserAgent(), options.cacert.value_or(""), http::ReadFetchEnvironment());
  if (!settings.error.empty()) return {UsageFailure(say, settings.error), false};

  // Holds the fetcher made here until the end of the function. One given in world is borrowed and
  // not deleted.
  std::unique_ptr<http::Fetcher> own;
  http::Fetcher* fetcher = world.fetcher;
  if (fetcher == nullptr) {
    own = std::make_unique<http::CurlFetcher>(settings.settings);
    fetcher = own.get();
  }
  const FetchPlan plan = PlanFetch(base.base, selection);
  StatusLine status;
  // Left empty with -q or without a terminal, so no progress is shown.
  if (world.status_line && !options.quiet) status = [&](std::string_view line) { say.Status(line); };
  const FetchOutcome outcome = FetchPlanned(*fetcher, base.base, plan, status);
  say.EndStatus();

  // Saved before the outcome is judged, so the answer is kept even when no observation came. A
  // failure to save is said but does not change the exit status.
  if (options.save) {
    if (const auto why = WriteWholeFile(*options.save, outcome.saved); !why.empty()) say.Line("--save: " + why);
  }
  for (const auto& failure : outcome.failures) say.Line(failure);
  if (!outcome.any_observations) {
    say.Line("the weather service could not be reached or refused the request: nothing written");
    return {exit_status::kUnreachable, false};
  }
  for (const auto& text : outcome.texts) {
    std::istringstream body(text.body);
    reader.Read(body, text.name);
  }
  if (!outcome.missing.empty()) {
    std::string missing;
    for (const auto& what : outcome.missing) missing += (missing.empty() ? "" : ", ") + what;
    say.Line("written without what did not come: " + missing);
  }
  // Names five stations at most: seven give five names and ", ...", while exactly five give no
  // dots.
  if (!plan.without_winds.empty() && !options.quiet) {
    std::string names;
    for (std::size_t k = 0; k < plan.without_winds.size() && k < 5; ++k) {
      names += (k == 0 ? "" : ", ") + plan.without_winds[k];
    }
    if (plan.without_winds.size() > 5) names += ", ...";
    say.Line(WithThousands(static_cast<long>(plan.without_winds.size())) +
             (plan.without_winds.size() == 1 ? " station lies" : " stations lie") +
             " outside the winds table's region and gets no winds (" + names + ")");
  }
  return {std::nullopt, !outcome.missing.empty()};
}

// Writes text to standard output; false, said with the system's reason,
// when it could not be written.
bool WriteToStandardOutput(std::ostream& standard_output, std::string_view text, Diagnostics& say) {
  // A stream need not set errno, so it is cleared first; otherwise the message could give the
  // reason of some older failure.
  errno = 0;
  standard_output << text;
  // Without the flush a full disk might show only after the exit status has been chosen.
  standard_output.flush();
  if (standard_output) return true;
  say.Line("cannot write to standard output" + (errno != 0 ? ": " + std::string(std::strerror(errno)) : ""));
  return false;
}

// The answer to --help or --version, and whether it could be written.
int Answer(std::ostream& standard_output, const std::string& text, Diagnostics& say) {
  return WriteToStandardOutput(standard_output, text, say) ? exit_status::kWritten : exit_status::kNothing;
}

int Run(const std::vector<std::string>& arguments, std::istream& standard_input, std::ostream& standard_output,
        const ImportWorld& world, Diagnostics& say) {
  const auto parsed = ParseImportOptions(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return UsageFailure(say, error->why);
  const ImportOptions& options = std::get<ImportOptions>(parsed);
  if (options.help) return Answer(standard_output, HelpText(), say);
  if (options.version) return Answer(standard_output, std::string(kProgram) + " " + std::string(kVersion) + "\n", say);

  // Filled before the selection and the assembler are made, since both are given it.
  StationNames names;
  if (options.ident) {
    OpenedFile ident;
    Open(*options.ident, ident);
    if (!ident.why.empty()) {
      say.Line(ident.why);
      return exit_status::kUsage;
    }
    DescriptorSource source(ident.fd);
    if (const auto fault = names.AddFromFile(source)) {
      say.Line(*options.ident + ": " + *fault);
      return exit_status::kUsage;
    }
  }
  // The directory is listed only for --refresh.
  const auto chosen =
      SelectionOf(options, names, options.refresh ? FilesOfThisDirectory() : std::vector<std::string>{});
  if (const auto* why = std::get_if<std::string>(&chosen)) return UsageFailure(say, *why);
  const StationSelection& selection = std::get<StationSelection>(chosen);

  ReportReader reader;
  CaptureAssembler assembler(names, selection);
  // The sink refers to assembler, so all reading has to happen while this function runs.
  reader.SetSink([&](ReportText report) { assembler.Add(report); });
  bool partial = false;
  if (options.fetch) {
    const auto fetched = FetchInto(options, selection, world, reader, say);
    if (fetched.status) return *fetched.status;
    partial = fetched.partial;
  } else {
    const auto inputs = options.inputs.empty() ? std::vector<std::string>{"-"} : options.inputs;
    // Said so that a program waiting for typed input does not look stuck; a terminal that is not
    // among the inputs gets no such line.
    if (world.input_terminal && std::find(inputs.begin(), inputs.end(), "-") != inputs.end()) {
      say.Line("reading reports from the terminal until Ctrl-D");
    }
    if (const auto why = ReadInputs(inputs, standard_input, world, reader, say)) {
      say.Line(*why);
      return exit_status::kUsage;
    }
  }

  // Only after the last Read, since the tables are taken from the reader.
  const auto assembly = assembler.Finish(reader.tables());
  std::vector<ImportError> errors = reader.errors();
  errors.insert(errors.end(), assembly.errors.begin(), assembly.errors.end());
  if (!options.quiet) {
    for (const auto& line : CauseLines(errors, options.verbose)) say.Line(line);
  }
  ImportCounts counts = assembly.counts;
  // Skipped lines and the reports refused in reading are known to the reader, so they are added to
  // the assembler's counts here.
  counts.passed_over = reader.skipped_lines();
  counts.left_out += static_cast<int>(reader.errors().size());
  // Checked after the causes are said, so the user learns why nothing is left, and before writing,
  // so an existing capture is not replaced by an empty one.
  if (assembly.Empty()) {
    say.Line("no report to write" + (selection.kind() != StationSelection::Kind::kAll
                                         ? " of the stations " + selection.Description()
                                         : std::string()));
    return exit_status::kNothing;
  }
  if (options.output && *options.output != kStandardOutput) {
    if (const auto why = WriteWholeFile(*options.output, assembly.capture); !why.empty()) {
      say.Line(why);
      return exit_status::kNothing;
    }
  } else if (!WriteToStandardOutput(standard_output, assembly.capture, say)) {
    return exit_status::kNothing;
  }
  // Said after the write, so a capture that failed to be written is not summed up as done.
  if (!options.quiet) say.Line(SummaryLine(counts));
  // Asks LeftOut and not whether assembly.errors is empty, because some causes are only warnings
  // about a report that was written. Both statuses below mean that a capture exists.
  const bool left_out = assembly.LeftOut() || !reader.errors().empty();
  return left_out || partial ? exit_status::kLeftOut : exit_status::kWritten;
}

}  // namespace

std::string HelpText() { return ImportHelpText(); }

// Wraps the whole run, so memory running out at any step ends in a message and a status; open
// files are closed as the stack unwinds. Other exceptions pass to the caller.
int RunImport(const std::vector<std::string>& arguments, std::istream& standard_input, std::ostream& standard_output,
              std::ostream& standard_error, const ImportWorld& world) {
  Diagnostics say(standard_error, world.glyphs);
  try {
    return Run(arguments, standard_input, standard_output, world, say);
  } catch (const std::bad_alloc&) {
    // Nothing is written before the capture is whole: a capture file, if
    // any, stays as it was.
    say.Line("out of memory: nothing written");
    return exit_status::kNothing;
  }
}

}  // namespace xav::import
