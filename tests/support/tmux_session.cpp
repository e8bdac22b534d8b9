/*
 * Runs a program in the pane of a detached tmux server and lets a test type into it, read its
 * screen and learn how it ended. The constructor starts the server under a socket name of its own,
 * and Tmux() then runs one client process per request against that name. The exit status takes
 * another way: the shell in the pane writes it to status_file_, where DeadStatus() reads it. The
 * waiting methods poll one of these two sources, and a test needs them after SendKeys(), which
 * does not wait for the program to react.
 */
#include "tests/support/tmux_session.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "tests/support/run_program.h"

namespace xav::test {
namespace {

// The command's own exit status is dropped, so a failed command shows up here as empty or short
// output.
std::string Output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("popen failed: " + command);
  std::string out;
  char buffer[4096];
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

}  // namespace

// status_file_ is built from socket_, so socket_ has to stay declared before it. The options are
// set ahead of new-session so that its pane starts with them. The pane's command is quoted as a
// whole because two shells read it: popen's has to leave $? for the pane's shell to expand.
TmuxSession::TmuxSession(const std::string& directory, const std::string& command, int width, int height,
                         const std::string& term, std::string_view locale)
    : socket_("xavcis-test-" + std::to_string(getpid()) + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())),
      status_file_((std::filesystem::temp_directory_path() / (socket_ + ".status")).string()) {
  // remain-on-exit keeps the pane after the program ends, so its exit status
  // and last screen can be read.
  Tmux(
      "-f /dev/null start-server \\; set-option -g remain-on-exit on \\; "
      "set-option -g default-terminal " +
      term + " \\; new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) + " -c " +
      ShellQuoted(directory) + " " +
      ShellQuoted(ShellInLocale(locale) + "TERM=" + term + " " + command + "; echo $? > " + ShellQuoted(status_file_)));
}

TmuxSession::~TmuxSession() {
  Tmux("kill-server");
  std::filesystem::remove(status_file_);
}

std::string TmuxSession::Tmux(const std::string& arguments) {
  // The server and its client in the tests' locale too, whatever this
  // process was started in.
  return Output(ShellInLocale() + "tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

void TmuxSession::SendKeys(const std::string& keys, bool literal) {
  // Without -l the word Enter is a key press; with it, five letters.
  Tmux(std::string("send-keys -t 0 ") + (literal ? "-l " : "") + ShellQuoted(keys));
}

std::string TmuxSession::Screen(bool with_colours) {
  return Tmux(std::string("capture-pane -p -t 0") + (with_colours ? " -e" : ""));
}

bool TmuxSession::WaitFor(const std::string& text, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    // The plain screen is searched, as colour sequences could split the text. A timeout of 0 gives
    // false without a look.
    if (Screen().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool TmuxSession::WaitForGone(const std::string& text, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    // This also holds before the text has first appeared, so wait for it to appear first.
    if (Screen().find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool TmuxSession::Running() { return !DeadStatus(); }

// The shell around the program writes its exit status to a file: tmux
// itself does not always learn the status of a pane's process.
std::optional<int> TmuxSession::DeadStatus() {
  std::ifstream file(status_file_);
  int status = -1;
  // A file that is missing or still empty holds no number and counts as not ended.
  if (!(file >> status)) return {};
  return status;
}

bool TmuxSession::WaitForExit(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (DeadStatus()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// -1 cannot be mistaken for a real status, since the shell's $? lies in 0..255.
int TmuxSession::ExitStatus() { return DeadStatus().value_or(-1); }

std::string TmuxSession::Option(const std::string& format) {
  // tmux expands the format and ends it with a newline, which stays in the result.
  return Tmux("display-message -p -t 0 " + ShellQuoted(format));
}

}  // namespace xav::test
