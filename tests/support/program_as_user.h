#pragma once
// A program of the build run as an ordinary user, for tests of what file
// modes deny. Tests run as root in CI, and root opens whatever the modes
// say: there the program runs as nobody (setpriv), from a copy in a
// directory of its own that nobody can reach wherever the build tree lies.
// Any other user runs it as itself, from the build tree.
#include <filesystem>
#include <string>

namespace xav::test {

class ProgramAsUser {
 public:
  // relative: the program's path in the build tree ("app/xavcis-convert").
  explicit ProgramAsUser(const std::string& relative);
  ~ProgramAsUser();
  ProgramAsUser(const ProgramAsUser&) = delete;
  ProgramAsUser& operator=(const ProgramAsUser&) = delete;

  // The shell words that start it, setpriv first where it drops to
  // nobody: arguments follow.
  std::string command() const { return as_user_ + program_; }
  // The words that run any command as the user (empty when the test is no
  // root), and the program's path, quoted: a command may stand between.
  const std::string& as_user() const { return as_user_; }
  const std::string& program() const { return program_; }
  // True when it runs as nobody, and another process of the test as root
  // may open what it may not.
  bool dropped() const { return !as_user_.empty(); }

 private:
  std::filesystem::path copy_directory_;
  std::string as_user_;
  std::string program_;
};

}  // namespace xav::test
