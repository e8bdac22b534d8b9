#pragma once
// Runs a program of the build in the current directory through the shell,
// with standard input from /dev/null, in the tests' locale (C.UTF-8, see
// program_locale.h), and keeps what it wrote.
#include <string>

namespace xav::test {

struct ProgramRun {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// A program of the build tree.
std::string BuiltProgram(const std::string& relative);

// Quotes a text for the shell.
std::string ShellQuoted(const std::string& text);

// command_line is handed to sh -c as it stands; "LC_ALL=C program" in it
// runs that program in another locale.
ProgramRun RunProgram(const std::string& command_line);

}  // namespace xav::test
