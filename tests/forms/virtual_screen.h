#pragma once
// A forms desktop on a virtual terminal: curses draws into /dev/null (or a
// file), the test pushes keys and mouse events back into curses' input, and
// reads the screen back cell by cell. Each time the program waits for
// input, the next step of the script runs; when the script is done, input
// ends, and with it every event loop.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/desktop.h"
#include "platform/forms/terminal_session.h"
#include "platform/forms/text_colours.h"

namespace xav::test {

class VirtualScreen {
 public:
  explicit VirtualScreen(int rows = 25, int cols = 80, forms::VirtualTerminal terminal = {});
  ~VirtualScreen();

  forms::TerminalSession& session() { return session_; }
  forms::Desktop& desktop() { return desktop_; }

  // What the cell shows, as a Unicode character (or the line-drawing
  // letter, see alternate_charset).
  char32_t Glyph(int row, int col) const;
  // count cells from col on, as UTF-8.
  std::string Text(int row, int col, int count) const;
  std::string Row(int row) const;
  std::optional<forms::TextColours> Colours(int row, int col) const;
  bool Underlined(int row, int col) const;
  bool Reversed(int row, int col) const;
  bool AlternateCharset(int row, int col) const;
  // The first cell, left to right and top to bottom, where text begins;
  // {-1, -1} when it is nowhere.
  std::pair<int, int> Find(const std::string& text) const;

  // Keys in the order they are to be read; 27 then a letter is Alt+letter.
  void PushKeys(const std::vector<int>& keys);
  void PushAlt(char letter) { PushKeys({27, letter}); }
  void PushMouse(int row, int col, unsigned long buttons);
  void Resize(int rows, int cols);

  // Steps run one at a time as the program waits for input.
  void Script(std::vector<std::function<void()>> steps);
  int waits() const { return waits_; }
  bool script_done() const { return steps_.empty(); }

 private:
  forms::TerminalSession session_;
  forms::Desktop desktop_;
  std::deque<std::function<void()>> steps_;
  int waits_ = 0;
};

// Mouse button states for PushMouse, so tests need not include curses.
unsigned long MouseClick();
unsigned long MouseDoubleClick();
unsigned long MousePress();
unsigned long MouseRelease();
unsigned long WheelUp();
unsigned long WheelDown();

// Curses key codes.
int KeyUp();
int KeyDown();
int KeyLeft();
int KeyPageUp();
int KeyPageDown();
int KeyHome();
int KeyEnd();
int KeyBackTab();
int KeyResize();

}  // namespace xav::test
