#pragma once
// The forms' terminal through ncursesw: modes, colours, mouse, each grid
// cell as its glyph, the keys as InputEvents, and the terminal put back as
// it was when it ends, by a signal too. One at a time. A terminal with an
// alternate screen shows again what it showed before; one without is left
// blank, rather than with the last screen drawn on it.
//
// A flush hands curses only the cells that differ from the grid flushed
// before, a run of them at a time, so a paint that changed a few cells
// costs a few cells of curses work; curses in turn sends the terminal only
// what changed on it, in one write.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/forms/cell_grid.h"
#include "platform/forms/terminal.h"

namespace xav::forms {

class ColourPairs;
class DrawnCells;
class GlyphTable;
class TerminalSignals;

// A terminal without a user, for tests: curses draws into output (a file,
// or nothing) and reads its input from /dev/null, so keys and mouse
// events come only from what the test pushes back into curses.
struct VirtualTerminal {
  std::string term = "xterm-256color";
  int rows = 25;
  int cols = 80;
  std::string output = "/dev/null";
  std::string locale = "C.UTF-8";
};

class CursesTerminal final : public Terminal {
 public:
  // The program's own terminal on standard input and output, in the
  // locale of the environment.
  CursesTerminal();
  explicit CursesTerminal(const VirtualTerminal& terminal);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  ScreenSize size() const override;
  void Flush(const CellGrid& grid) override;
  InputEvent NextEvent() override;
  void Beep() override;
  void SetPointerShape(PointerShape shape) override;
  void LeaveBlankAtEnd() override { leave_blank_ = true; }

  // Glyphs are Unicode characters; otherwise line drawing and ASCII.
  bool unicode() const { return unicode_; }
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
  // What curses holds of the screen: the grid flushed last (empty when
  // curses' screen is not known to match it, as after a new size).
  CellGrid shown_;
  std::unique_ptr<TerminalSignals> signals_;
  std::unique_ptr<ColourPairs> colours_;
  std::unique_ptr<GlyphTable> glyphs_;
  std::unique_ptr<DrawnCells> cells_;
};

}  // namespace xav::forms
