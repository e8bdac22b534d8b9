/*
 * Answers a request for help or the version before a program starts its real work.
 * InformationRequestOf decides from the command line and the directory whether there is such a
 * request; AnswerRequest prints the answer and turns the outcome of the writing into an exit
 * status. AnswerHelpOrVersion runs the two in that order on the real file system and standard
 * streams. What differs between the programs is held in their ProgramFacts.
 */
#include "app/help_and_version.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/exit_status.h"
#include "platform/posix_file_system.h"
#include "xavcis/version.h"

namespace xav {

// A failed write shares status 1 here with a window that could not load.
const ProgramFacts kXavcisFacts{
    "xavcis",
    "Usage: xavcis CAPTURE\n"
    "Shows CAPTURE, a captured session of the CompuServe aviation-weather service,\n"
    "in a window whose Convert button decodes its reports into the Skyvane weather\n"
    "files of the current directory: 1_XAV.DAT and one XXX-MET.DAT per station.\n"
    "Start it in the Skyvane directory, which holds XAV.CNF. Without a name, or\n"
    "with \"?\", the window explains its usage.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Alt+C converts, Alt+P prints the active file, Alt+X exits; Tab moves between\n"
    "the controls, Enter or a double-click on a listed file shows it.\n"
    "xavcis-convert CAPTURE converts the same way without a window.\n"
    "See xavcis(1) for the files, the keys and the exit statuses.\n",
    window_exit::kNotLoaded,
};

// A failed write has a status of its own here, 6, the same one that a summary which cannot be
// written gives.
const ProgramFacts kConvertFacts{
    "xavcis-convert",
    "Usage: xavcis-convert CAPTURE\n"
    "Converts CAPTURE, a captured session of the CompuServe aviation-weather\n"
    "service, into the Skyvane weather files of the current directory (1_XAV.DAT\n"
    "and one XXX-MET.DAT per station) exactly as the Convert button of xavcis\n"
    "does, without a window. Start it in the Skyvane directory, which holds\n"
    "XAV.CNF. Message boxes go to standard error, the summary to standard output.\n"
    "Without a name, or with \"?\", it explains its usage.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "See xavcis-convert(1) for the files and the exit statuses.\n",
    convert_exit::kOutputFailed,
};

std::optional<InformationRequest> InformationRequestOf(int argc, const char* const* argv, FileSystem& files) {
  // The line as the command-line rule reads it, but not capitalised:
  // options are spelled in lower case.
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  // When only spaces or nothing is there, the search gives npos, the largest value, and min cuts
  // it to the line's size, so that erase empties the line.
  line.erase(0, std::min(line.find_first_not_of(' '), line.size()));

  std::optional<InformationRequest> request;
  // The whole line must match: "--help" after leading spaces is a request, but "--help x" is a
  // capture's name.
  if (line == "--help" || line == "-h") request = InformationRequest::kHelp;
  if (line == "--version") request = InformationRequest::kVersion;
  // The directory is asked only once the words match, and under the capitalised name that a
  // conversion would open, here "--HELP".
  if (request && files.FileExists(CaptureNameFromArguments(argc, argv))) return std::nullopt;
  return request;
}

int AnswerRequest(const ProgramFacts& program, InformationRequest request, std::FILE* out, std::FILE* err) {
  const std::string answer = request == InformationRequest::kHelp
                                 ? std::string(program.help)
                                 : std::string(program.name) + " " + std::string(kVersion) + "\n";
  // Cleared so that an error left from earlier calls is not reported as the cause of a failed
  // write.
  errno = 0;
  const bool written = std::fwrite(answer.data(), 1, answer.size(), out) == answer.size();
  // The flush comes first in the test so that it runs even after a short write. Buffered output
  // may meet a full disk only here, so fwrite's count alone does not prove success.
  if (std::fflush(out) == 0 && written) return 0;
  const int error = errno != 0 ? errno : EIO;
  // A string_view need not end in a null byte, so its length is passed as the precision.
  std::fprintf(err, "%.*s: write error on standard output: %s\n", static_cast<int>(program.name.size()),
               program.name.data(), std::strerror(error));
  std::clearerr(out);
  return program.write_error_status;
}

std::optional<int> AnswerHelpOrVersion(const ProgramFacts& program, int argc, const char* const* argv) {
  PosixFileSystem files;
  const std::optional<InformationRequest> request = InformationRequestOf(argc, argv, files);
  // No value tells main to go on. An answered request gives a value even when the status is 0, so
  // callers must test for presence, not for nonzero.
  if (!request) return std::nullopt;
  return AnswerRequest(program, *request, stdout, stderr);
}

}  // namespace xav
