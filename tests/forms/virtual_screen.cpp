/*
 * Drives a forms program through curses and reads the result back from stdscr. The constructor
 * hooks the session's idle callback, so each wait for input takes one step off the script, and a
 * step can push keys, mouse events or a resize for the program to read next. The checks of a cell
 * all rest on ReadCell; Row, Text and Find build strings from Glyph on top of it.
 */
#include "tests/forms/virtual_screen.h"

#include <curses.h>

#include <climits>
#include <clocale>
#include <cwchar>

#include "platform/forms/colour_pairs.h"

namespace xav::test {
namespace {

// Works in the constructor's initializer list, so the size is set before session_ is built; rows
// and cols replace whatever the terminal carried.
forms::VirtualTerminal Sized(forms::VirtualTerminal terminal, int rows, int cols) {
  terminal.rows = rows;
  terminal.cols = cols;
  return terminal;
}

struct CellContent {
  wchar_t character = 0;
  attr_t attributes = 0;
  short pair = 0;
};

CellContent ReadCell(int row, int col) {
  cchar_t cell;
  CellContent content;
  // A cell outside the screen yields the empty content: character 0, no attributes, pair 0. A
  // successful read also moves the cursor of stdscr.
  if (mvwin_wch(stdscr, row, col, &cell) != OK) return content;
  wchar_t text[CCHARW_MAX + 1] = {};
  getcchar(&cell, text, &content.attributes, &content.pair, nullptr);
  content.character = text[0];
  return content;
}

std::string Utf8(char32_t character) {
  char buffer[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(buffer, static_cast<wchar_t>(character), &state);
  // The bytes are UTF-8 only under a UTF-8 locale; what the locale cannot encode becomes "?",
  // still one column for Find.
  if (length == static_cast<std::size_t>(-1)) return "?";
  return std::string(buffer, length);
}

}  // namespace

VirtualScreen::VirtualScreen(int rows, int cols, forms::VirtualTerminal terminal)
    : session_(Sized(std::move(terminal), rows, cols)), desktop_(session_) {
  // The hook holds this, so the destructor clears it before the members go.
  session_.SetIdleHook([this] {
    ++waits_;
    if (steps_.empty()) return;
    // Moved out and popped before it runs, so a step may call Script without destroying itself.
    const std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
  });
}

VirtualScreen::~VirtualScreen() { session_.SetIdleHook({}); }

char32_t VirtualScreen::Glyph(int row, int col) const { return static_cast<char32_t>(ReadCell(row, col).character); }

std::string VirtualScreen::Text(int row, int col, int count) const {
  std::string text;
  for (int i = 0; i < count; ++i) text += Utf8(Glyph(row, col + i));
  return text;
}

std::string VirtualScreen::Row(int row) const { return Text(row, 0, getmaxx(stdscr)); }

std::optional<forms::TextColours> VirtualScreen::Colours(int row, int col) const {
  return session_.colours().Lookup(ReadCell(row, col).pair);
}

bool VirtualScreen::Underlined(int row, int col) const { return (ReadCell(row, col).attributes & A_UNDERLINE) != 0; }

bool VirtualScreen::Reversed(int row, int col) const { return (ReadCell(row, col).attributes & A_REVERSE) != 0; }

bool VirtualScreen::AlternateCharset(int row, int col) const {
  return (ReadCell(row, col).attributes & A_ALTCHARSET) != 0;
}

std::pair<int, int> VirtualScreen::Find(const std::string& text) const {
  for (int row = 0; row < getmaxy(stdscr); ++row) {
    const std::string line = Row(row);
    const auto at = line.find(text);
    if (at == std::string::npos) continue;
    // Count the cells before the match: UTF-8 continuation bytes take none.
    int col = 0;
    // In "│ab" the match for "ab" is at byte 3, but only the first byte of "│" counts, so col is
    // 1.
    for (std::size_t i = 0; i < at; ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++col;
    }
    return {row, col};
  }
  return {-1, -1};
}

void VirtualScreen::PushKeys(const std::vector<int>& keys) {
  // ungetch is last in, first out.
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) ungetch(*it);
}

void VirtualScreen::PushMouse(int row, int col, unsigned long buttons) {
  MEVENT event{};
  event.y = row;
  event.x = col;
  event.bstate = static_cast<mmask_t>(buttons);
  ungetmouse(&event);
}

void VirtualScreen::Resize(int rows, int cols) {
  resizeterm(rows, cols);
  ungetch(KEY_RESIZE);  // as the terminal's SIGWINCH would deliver it
}

void VirtualScreen::Script(std::vector<std::function<void()>> steps) {
  steps_.assign(steps.begin(), steps.end());
}

unsigned long MouseClick() { return BUTTON1_CLICKED; }
unsigned long MouseDoubleClick() { return BUTTON1_DOUBLE_CLICKED; }
unsigned long MousePress() { return BUTTON1_PRESSED; }
unsigned long MouseRelease() { return BUTTON1_RELEASED; }
// Curses has no wheel event; a notch arrives as a press of button 4 or 5.
unsigned long WheelUp() { return BUTTON4_PRESSED; }
unsigned long WheelDown() { return BUTTON5_PRESSED; }

int KeyUp() { return KEY_UP; }
int KeyDown() { return KEY_DOWN; }
int KeyLeft() { return KEY_LEFT; }
int KeyPageUp() { return KEY_PPAGE; }
int KeyPageDown() { return KEY_NPAGE; }
int KeyHome() { return KEY_HOME; }
int KeyEnd() { return KEY_END; }
int KeyBackTab() { return KEY_BTAB; }
int KeyResize() { return KEY_RESIZE; }

}  // namespace xav::test
