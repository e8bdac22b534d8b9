#pragma once
// The forms on a terminal of the tests' own: it keeps the grid flushed last
// as its screen and hands out the events a test pushed. Each time the forms
// wait for input, the next step of the script runs first; when no event is
// left, input ends, and with it every event loop. Screens read as text
// show each byte as its code-page-437 glyph in UTF-8.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/cell_grid.h"
#include "platform/forms/desktop.h"
#include "platform/forms/geometry.h"
#include "platform/forms/input_event.h"
#include "platform/forms/terminal.h"

namespace xav::test {

// count cells of a row from col on.
std::string TextOf(const forms::CellGrid& grid, int row, int col, int count);
// The rows of an area, one string each.
std::vector<std::string> RowsOf(const forms::CellGrid& grid, forms::Rect area);
// The first cell, left to right and top to bottom, where text begins;
// {-1, -1} when it is nowhere.
std::pair<int, int> Find(const forms::CellGrid& grid, std::string_view text);

// Events as a terminal hands them over.
forms::InputEvent KeyPress(forms::Key key);
forms::InputEvent Typed(char character);
forms::InputEvent Alt(char letter);
forms::InputEvent Mouse(int row, int col, forms::MouseAction action);

class TestTerminal final : public forms::Terminal {
 public:
  TestTerminal(int rows, int cols);

  forms::ScreenSize size() const override { return size_; }
  void Flush(const forms::CellGrid& grid) override;
  forms::InputEvent NextEvent() override;
  void Beep() override { ++beeps_; }
  void SetPointerShape(forms::PointerShape shape) override { pointer_ = shape; }
  void LeaveBlankAtEnd() override { leaves_blank_ = true; }

  // Blank until the first flush.
  const forms::CellGrid& screen() const { return screen_; }
  int flushes() const { return flushes_; }
  int beeps() const { return beeps_; }
  forms::PointerShape pointer() const { return pointer_; }
  bool leaves_blank() const { return leaves_blank_; }
  bool input_ended() const { return ended_; }

  // Read after the events pushed before.
  void Push(const std::vector<forms::InputEvent>& events);
  // A new size, and the resize event that tells the forms.
  void Resize(int rows, int cols);
  // Steps run one at a time as the forms wait for input.
  void Script(std::vector<std::function<void()>> steps);
  int waits() const { return waits_; }
  bool script_done() const { return steps_.empty(); }

 private:
  forms::ScreenSize size_;
  forms::CellGrid screen_;
  std::deque<forms::InputEvent> events_;
  std::deque<std::function<void()>> steps_;
  int flushes_ = 0;
  int beeps_ = 0;
  int waits_ = 0;
  forms::PointerShape pointer_ = forms::PointerShape::kDefault;
  bool leaves_blank_ = false;
  bool ended_ = false;
};

// A desktop on a test terminal, and its screen read as text.
class TestScreen {
 public:
  explicit TestScreen(int rows = 25, int cols = 80) : terminal_(rows, cols), desktop_(terminal_) {}

  TestTerminal& terminal() { return terminal_; }
  const TestTerminal& terminal() const { return terminal_; }
  forms::Desktop& desktop() { return desktop_; }

  const forms::Cell& At(int row, int col) const { return terminal_.screen().at(row, col); }
  std::string Text(int row, int col, int count) const { return TextOf(terminal_.screen(), row, col, count); }
  std::string Row(int row) const { return Text(row, 0, terminal_.screen().cols()); }
  std::vector<std::string> Rows(forms::Rect area) const { return RowsOf(terminal_.screen(), area); }
  std::pair<int, int> Find(std::string_view text) const { return test::Find(terminal_.screen(), text); }

  void Push(const std::vector<forms::InputEvent>& events) { terminal_.Push(events); }
  void Script(std::vector<std::function<void()>> steps) { terminal_.Script(std::move(steps)); }

 private:
  TestTerminal terminal_;
  forms::Desktop desktop_;
};

}  // namespace xav::test
