#pragma once
// The curses back end on a virtual terminal (curses draws into /dev/null
// or a file), with what curses holds of the screen read back cell by cell,
// and keys and mouse events pushed back into curses' input. Keys pushed
// back are not matched against the terminal's key sequences, so a
// sequence such as Home's arrives byte by byte: those are tried in tmux.
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/curses/curses_terminal.h"
#include "platform/forms/text_colours.h"

namespace xav::test {

struct CursesCell {
  char32_t glyph = 0;                         // a Unicode character, or the line-drawing letter
  std::optional<forms::TextColours> colours;  // none: the terminal's own
  bool underline = false;
  bool reverse = false;
  bool bold = false;
  bool alternate_charset = false;
};

class CursesScreen {
 public:
  explicit CursesScreen(forms::VirtualTerminal terminal = {}) : terminal_(terminal) {}

  forms::CursesTerminal& terminal() { return terminal_; }

  CursesCell At(int row, int col) const;
  // count cells from col on, in the locale's encoding (UTF-8 in tests).
  std::string Text(int row, int col, int count) const;

  // Curses key codes, in the order they are to be read.
  void PushKeys(const std::vector<int>& keys);
  void PushMouse(int row, int col, unsigned long buttons);
  // As the terminal's SIGWINCH would have curses do it: a resize event
  // follows.
  void Resize(int rows, int cols);

 private:
  forms::CursesTerminal terminal_;
};

// Mouse button states and key codes of curses, so that tests need not
// include it.
unsigned long MouseClick();
unsigned long MouseDoubleClick();
unsigned long MousePress();
unsigned long MouseRelease();
unsigned long WheelUp();
unsigned long WheelDown();
int KeyBackTab();
int KeyResize();
int KeyHome();
int KeyEnd();
int KeyNpage();

}  // namespace xav::test
