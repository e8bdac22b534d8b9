/*
 * Checks the reason WhyNoWindow gives when a window cannot be opened on the given input, output
 * and TERM, and that it gives none when it can. A table pairs real descriptors, a pseudo-terminal
 * or /dev/null, with a terminal name passed as an argument, so neither the test's own terminal nor
 * its environment matters.
 */
#include "platform/forms/curses/terminal_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace xav::forms {
namespace {

// A pseudo-terminal stands for the user's terminal, /dev/null for a file.
class Descriptors {
 public:
  Descriptors() {
    // A failure here does not stop the test; the descriptors stay at -1 and the destructor passes
    // over them.
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) ADD_FAILURE() << "no pseudo-terminal";
    null_ = open("/dev/null", O_RDWR);
  }
  ~Descriptors() {
    for (const int fd : {master_, slave_, null_}) {
      if (fd >= 0) close(fd);
    }
  }
  int tty() const { return slave_; }
  int file() const { return null_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  int null_ = -1;
};

// Where several things are wrong, only the first is named: input before output, and both before
// TERM. With both descriptors on /dev/null and no TERM, the answer is about standard input and
// mentions TERM in brackets.
TEST(TerminalCheck, NamesWhatKeepsTheWindowOff) {
  const Descriptors fds;
  struct Case {
    bool input_is_tty;
    bool output_is_tty;
    const char* term;
    // Empty when nothing stands in the way of a window.
    std::optional<std::string> why;
  } cases[] = {
      {true, true, "xterm-256color", std::nullopt},
      {true, true, "vt100", std::nullopt},
      {false, true, "xterm-256color", "standard input is not a terminal (TERM=xterm-256color)"},
      {true, false, "xterm-256color", "standard output is not a terminal (TERM=xterm-256color)"},
      {false, false, nullptr, "standard input is not a terminal (TERM is not set)"},
      {true, true, nullptr, "TERM is not set"},
      {true, true, "", "TERM is not set"},
      {true, true, "unknownterm", "terminfo has no usable entry for TERM=unknownterm"},
      {true, true, "dumb", "TERM=dumb has no cursor addressing"},
  };
  for (const Case& c : cases) {
    // A null TERM and an empty one must give the same answer, "TERM is not set".
    EXPECT_EQ(WhyNoWindow(c.input_is_tty ? fds.tty() : fds.file(), c.output_is_tty ? fds.tty() : fds.file(), c.term),
              c.why)
        << (c.term ? c.term : "(no TERM)") << " " << c.input_is_tty << c.output_is_tty;
  }
}

}  // namespace
}  // namespace xav::forms
