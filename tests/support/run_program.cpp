/*
 * Runs a command line through the shell with its output sent to two temporary files, then reads
 * them back and removes them. The process id in their names keeps parallel test processes apart;
 * calls within one process share the names and must not overlap.
 */
#include "tests/support/run_program.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/program_locale.h"
#include "tests/support/scratch_directory.h"

namespace xav::test {

std::string BuiltProgram(const std::string& relative) {
  return (std::filesystem::path(XAVCIS_BINARY_DIR) / relative).string();
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // A quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ProgramRun RunProgram(const std::string& command_line) {
  const auto out = std::filesystem::temp_directory_path() / ("xavcis-run-" + std::to_string(getpid()) + ".out");
  const auto err = std::filesystem::path(out).replace_extension(".err");
  // The parentheses make the redirections cover the whole command line, as in "cd lone &&
  // program".
  const std::string shell = ShellInLocale() + "(" + command_line + ") </dev/null >" + ShellQuoted(out.string()) +
                            " 2>" + ShellQuoted(err.string());
  const int status = std::system(shell.c_str());
  ProgramRun run;
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace xav::test
