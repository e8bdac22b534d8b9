/*
 * Implements a terminal that lives in memory, the builders for its input events, and the functions
 * that read a grid as text. Control alternates through NextEvent: the forms ask for input, the
 * next scripted step runs inside that call, and the event returned is the oldest in the queue.
 * Flush stores what the forms draw, and TextOf, on which RowsOf and Find are built, turns it into
 * UTF-8.
 */
#include "tests/forms/test_screen.h"

#include "text/cp437.h"

namespace xav::test {

std::string TextOf(const forms::CellGrid& grid, int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count; ++c) {
    const bool inside = row >= 0 && row < grid.rows() && c >= 0 && c < grid.cols();
    // Outside the grid is nothing at all, which no expected text matches.
    if (inside) AppendCp437GlyphAsUtf8(grid.at(row, c).byte, text);
  }
  return text;
}

std::vector<std::string> RowsOf(const forms::CellGrid& grid, forms::Rect area) {
  std::vector<std::string> rows;
  for (int row = area.row; row < area.row + area.rows; ++row) rows.push_back(TextOf(grid, row, area.col, area.cols));
  return rows;
}

// A match has to lie within one row. The glyphs before it can take several bytes, so the byte
// offset is turned into a column: in "│ OK" the text "OK" is at byte 4 but in column 2.
std::pair<int, int> Find(const forms::CellGrid& grid, std::string_view text) {
  for (int row = 0; row < grid.rows(); ++row) {
    const std::string line = TextOf(grid, row, 0, grid.cols());
    const auto at = line.find(text);
    if (at == std::string::npos) continue;
    // Count the cells before the match: UTF-8 continuation bytes take none.
    int col = 0;
    for (std::size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return {row, col};
  }
  return {-1, -1};
}

forms::InputEvent KeyPress(forms::Key key) {
  forms::InputEvent event;
  event.kind = forms::InputEvent::Kind::kKey;
  event.key = key;
  return event;
}

forms::InputEvent Typed(char character) {
  forms::InputEvent event = KeyPress(forms::Key::kCharacter);
  // Through unsigned char, so that a byte such as 0xB1 becomes 177 rather than a negative number
  // where char is signed.
  event.character = static_cast<unsigned char>(character);
  return event;
}

forms::InputEvent Alt(char letter) {
  forms::InputEvent event = Typed(letter);
  event.kind = forms::InputEvent::Kind::kAltKey;
  return event;
}

forms::InputEvent Mouse(int row, int col, forms::MouseAction action) {
  forms::InputEvent event;
  event.kind = forms::InputEvent::Kind::kMouse;
  event.mouse = {row, col, action};
  return event;
}

TestTerminal::TestTerminal(int rows, int cols) : size_{rows, cols}, screen_(rows, cols) {}

void TestTerminal::Flush(const forms::CellGrid& grid) {
  screen_ = grid;
  ++flushes_;
}

forms::InputEvent TestTerminal::NextEvent() {
  // Once input has ended it stays ended: no further step runs, no wait is counted, and events
  // pushed later are not read.
  if (ended_) return {};
  ++waits_;
  if (!steps_.empty()) {
    // Taken off the queue before it runs, so the step may itself call Script, which replaces the
    // queue, without destroying the function being run.
    const std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
  }
  // Looked at after the step, so an event the step pushes is returned by this same call. A step
  // that leaves the queue empty ends input, even if more steps remain.
  if (events_.empty()) {
    ended_ = true;
    return {};
  }
  const forms::InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

void TestTerminal::Push(const std::vector<forms::InputEvent>& events) {
  events_.insert(events_.end(), events.begin(), events.end());
}

void TestTerminal::Resize(int rows, int cols) {
  // The new size holds at once, but the stored screen keeps its old one until the next flush.
  size_ = {rows, cols};
  forms::InputEvent resized;
  resized.kind = forms::InputEvent::Kind::kResize;
  events_.push_back(resized);
}

// Replaces the steps that have not run yet; queued events stay.
void TestTerminal::Script(std::vector<std::function<void()>> steps) { steps_.assign(steps.begin(), steps.end()); }

}  // namespace xav::test
