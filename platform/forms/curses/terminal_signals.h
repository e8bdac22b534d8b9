#pragma once
// Signals while the terminal is in curses modes. A stop signal (Ctrl+C,
// hang-up, termination, quit) that arrives while the program waits for
// input only asks the event loop to end, so the program closes as usual.
// One that arrives during a handler's work, a second one, a crash, or any
// other signal whose default action ends the program (USR1, USR2, ALRM,
// XCPU, VTALRM, PROF, TRAP, SYS, IO, PWR, STKFLT, the real-time signals)
// puts the terminal back at once (modes and the reset sequence, both safe
// in a signal handler) and lets the signal end the program, by its default
// action. Of those others, one that is ignored or handled when the
// terminal starts is left alone. KILL and STOP cannot be caught; XFSZ and
// PIPE the window ignores.
#include <termios.h>

#include <string>

namespace xav::forms {

class TerminalSignals {
 public:
  // tty_fd: the terminal whose modes are saved now and restored in an
  // emergency (-1 when the input is no terminal). out_fd receives reset.
  TerminalSignals(int tty_fd, int out_fd, bool catch_crashes);
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The bytes that undo the curses screen, once they are known.
  void SetResetSequence(const std::string& reset);

  // While one of these lives, a stop signal ends the wait instead of the
  // program.
  class WaitingForInput {
   public:
    WaitingForInput();
    ~WaitingForInput();
    WaitingForInput(const WaitingForInput&) = delete;
    WaitingForInput& operator=(const WaitingForInput&) = delete;
  };

  // The stop signal that asked the loop to end, or 0.
  static int stop_signal();
};

}  // namespace xav::forms
