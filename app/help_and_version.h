#pragma once
// --help, -h and --version: the answers a Debian user expects of any
// program, given before anything else (no terminal, no XAV.CNF needed).
//
// The command-line rule makes every other text the name of a capture, so
// these words are options only while no capture of that name exists in the
// working directory: a file named --help is still converted.
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/file_system.h"

namespace xav {

struct ProgramFacts {
  std::string_view name;
  std::string_view help;   // the text of --help, lines ended by LF
  int write_error_status;  // when standard output does not take the answer (app/exit_status.h)
};

extern const ProgramFacts kXavcisFacts;
extern const ProgramFacts kConvertFacts;

enum class InformationRequest { kHelp, kVersion };

// The request that the command line makes: the whole line, leading spaces
// skipped and nothing capitalised, is --help, -h or --version, and no
// capture by the name that the line gives (capitalised, found the DOS way)
// exists.
std::optional<InformationRequest> InformationRequestOf(int argc, const char* const* argv, FileSystem& files);

// Writes the answer to out and gives the exit status: 0, or the program's
// write-error status after a message on err, named by the program.
int AnswerRequest(const ProgramFacts& program, InformationRequest request, std::FILE* out, std::FILE* err);

// The one call at the top of each main: the exit status when the command
// line asked for help or the version and has been answered.
std::optional<int> AnswerHelpOrVersion(const ProgramFacts& program, int argc, const char* const* argv);

}  // namespace xav
