#pragma once
// The curses screen on a terminal: modes, colours, mouse, the keys as
// InputEvents, and the terminal put back as it was when the session ends,
// by a signal too. One session at a time. A terminal with an alternate
// screen shows again what it showed before; one without is left blank,
// rather than with the last screen drawn on it.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/input_event.h"

namespace xav::forms {

class ColourPairs;
class GlyphTable;
class TerminalSignals;

// A terminal without a user, for tests: curses draws into output (a file,
// or nothing) and reads its input from /dev/null, so keys and mouse
// events come only from what the test pushes back.
struct VirtualTerminal {
  std::string term = "xterm-256color";
  int rows = 25;
  int cols = 80;
  std::string output = "/dev/null";
  std::string locale = "C.UTF-8";
};

class TerminalSession {
 public:
  // The program's own terminal on standard input and output, in the
  // locale of the environment.
  TerminalSession();
  explicit TerminalSession(const VirtualTerminal& terminal);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int rows() const;
  int cols() const;
  // Glyphs are Unicode characters; otherwise line drawing and ASCII.
  bool unicode() const { return unicode_; }
  ColourPairs& colours() { return *colours_; }
  const ColourPairs& colours() const { return *colours_; }
  const GlyphTable& glyphs() const { return *glyphs_; }

  // The next event. Blocks; before it blocks, the idle hook runs.
  InputEvent WaitForInput();
  // Runs each time the session is about to wait for input: tests use it to
  // read the screen and push the next keys.
  void SetIdleHook(std::function<void()> hook) { idle_hook_ = std::move(hook); }

  // Sends what has been drawn to the terminal.
  void Update();
  void Beep();
  // The mouse pointer's shape, where the terminal takes the xterm request.
  void SetPointerShape(bool busy);
  // When the session ends, the terminal is left blank instead of showing
  // what it showed before, as after a program that clears the screen last.
  void LeaveBlankAtEnd() { leave_blank_ = true; }
  bool leaves_blank() const { return leave_blank_; }
  // The stop signal that ended input, or 0.
  int stop_signal() const;
  bool input_ended() const { return input_ended_; }

 private:
  void Start(const char* term, std::FILE* out, std::FILE* in, bool real);
  int ReadKey();
  InputEvent Translate(int key);
  bool SkipUnknownSequence(int introducer);
  std::string ResetSequence() const;

  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  bool own_files_ = false;
  void* screen_ = nullptr;  // the curses SCREEN
  bool unicode_ = false;
  bool pointer_requests_ = false;
  bool pointer_busy_ = false;
  bool input_ended_ = false;
  bool leave_blank_ = false;
  std::string clear_sequence_;
  std::unique_ptr<TerminalSignals> signals_;
  std::unique_ptr<ColourPairs> colours_;
  std::unique_ptr<GlyphTable> glyphs_;
  std::function<void()> idle_hook_;
};

}  // namespace xav::forms
