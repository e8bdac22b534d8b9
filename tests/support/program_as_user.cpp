/*
 * Readies a built program to run without root's rights. For root, the constructor copies it to a
 * fresh temporary directory and tries it as uid 65534; the destructor removes the copy.
 */
#include "tests/support/program_as_user.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/support/run_program.h"

namespace xav::test {

namespace fs = std::filesystem;

ProgramAsUser::ProgramAsUser(const std::string& relative) {
  const std::string program = BuiltProgram(relative);
  if (geteuid() != 0) {
    program_ = ShellQuoted(program);
    return;
  }
  as_user_ = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  std::string pattern = (fs::temp_directory_path() / "xavcis-program-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  copy_directory_ = pattern;
  const fs::path copy = copy_directory_ / fs::path(program).filename();
  fs::copy_file(program, copy);
  // mkdtemp gives the directory mode 0700, which would keep the other user out; this makes it
  // 0755.
  fs::permissions(copy_directory_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  program_ = ShellQuoted(copy.string());
  // Fails here, rather than inside a test, when setpriv cannot run or the copy is out of reach.
  if (RunProgram(as_user_ + "test -x " + ShellQuoted(copy.string())).exit_status != 0) {
    throw std::runtime_error("nobody cannot run " + copy.string());
  }
}

ProgramAsUser::~ProgramAsUser() {
  std::error_code ignored;
  if (!copy_directory_.empty()) fs::remove_all(copy_directory_, ignored);
}

}  // namespace xav::test
