#pragma once
// A program running in a real terminal: a detached tmux session on a
// private server socket, driven by send-keys and read by capture-pane.
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/program_locale.h"

namespace xav::test {

class TmuxSession {
 public:
  // Starts command (run by sh in directory) in a width x height terminal
  // with the given TERM, every program of it in locale.
  TmuxSession(const std::string& directory, const std::string& command, int width = 80, int height = 25,
              const std::string& term = "tmux-256color", std::string_view locale = kProgramLocale);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux key names (M-c, Enter, Tab) or, with literal, the bytes as they are.
  void SendKeys(const std::string& keys, bool literal = false);
  // The screen as text, one line per row; with colours as escape sequences.
  std::string Screen(bool with_colours = false);
  // Waits (polling, at most timeout_ms: a deadline for a busy machine, not a
  // measure) until the screen holds text.
  bool WaitFor(const std::string& text, int timeout_ms = 30000);
  // Waits in the same way until the screen no longer holds text.
  bool WaitForGone(const std::string& text, int timeout_ms = 30000);
  // Waits until the program in the pane has ended.
  bool WaitForExit(int timeout_ms = 30000);
  bool Running();
  // The program's exit status once it has ended (-1 before).
  int ExitStatus();
  std::string Option(const std::string& format);

 private:
  std::string Tmux(const std::string& arguments);
  std::optional<int> DeadStatus();
  std::string socket_;
  std::string status_file_;
};

}  // namespace xav::test
