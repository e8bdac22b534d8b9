/*
 * Reads cells back from curses' standard screen and puts keys, mouse events and sizes into curses,
 * so tests can check drawing and input without a real terminal. The calls work on curses' global
 * state, which therefore has to be running. Text is built on At, one cell at a time.
 */
#include "tests/forms/curses_screen.h"

#include <curses.h>

#include <array>
#include <climits>
#include <cwchar>

namespace xav::test {
namespace {

// The palette colour that a curses colour number stands for: the palette
// orders blue-green-red, curses (ANSI) red-green-blue; 8 and up are bright.
int PaletteOf(short curses_colour) {
  // The table swaps the red and blue bits: 1 becomes 4 and 3 becomes 6. Bright 11 is 3 with 8
  // added, so it gives 6 + 8 = 14.
  constexpr std::array<int, 8> kPaletteOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  return kPaletteOfAnsi[static_cast<std::size_t>(curses_colour & 7)] + (curses_colour >= 8 ? 8 : 0);
}

}  // namespace

CursesCell CursesScreen::At(int row, int col) const {
  CursesCell read;
  cchar_t cell;
  // A position outside the screen gives the default cell, with glyph 0 and no colours.
  if (mvwin_wch(stdscr, row, col, &cell) != OK) return read;
  wchar_t text[CCHARW_MAX + 1] = {};
  attr_t attributes = 0;
  short pair = 0;
  getcchar(&cell, text, &attributes, &pair, nullptr);
  read.glyph = static_cast<char32_t>(text[0]);
  short foreground = 0;
  short background = 0;
  // Pair 0 is the terminal's own colours, so colours stays empty. Curses names the foreground
  // first, TextColours the background.
  if (pair > 0 && pair_content(pair, &foreground, &background) == OK) {
    read.colours = forms::TextColours{PaletteOf(background), PaletteOf(foreground)};
  }
  read.underline = (attributes & A_UNDERLINE) != 0;
  read.reverse = (attributes & A_REVERSE) != 0;
  read.bold = (attributes & A_BOLD) != 0;
  read.alternate_charset = (attributes & A_ALTCHARSET) != 0;
  return read;
}

std::string CursesScreen::Text(int row, int col, int count) const {
  std::string text;
  for (int i = 0; i < count; ++i) {
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    // Each cell starts from a fresh state. A glyph the locale cannot encode becomes "?", and glyph
    // 0 becomes one NUL byte.
    const std::size_t length = std::wcrtomb(buffer, static_cast<wchar_t>(At(row, col + i).glyph), &state);
    text += length == static_cast<std::size_t>(-1) ? std::string("?") : std::string(buffer, length);
  }
  return text;
}

// For {27, 'x'} the 'x' goes in first, so 27 is read first. Keys of a later call come before those
// still unread.
void CursesScreen::PushKeys(const std::vector<int>& keys) {
  // ungetch is last in, first out.
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) ungetch(*it);
}

void CursesScreen::PushMouse(int row, int col, unsigned long buttons) {
  MEVENT event{};
  event.y = row;
  event.x = col;
  event.bstate = static_cast<mmask_t>(buttons);
  ungetmouse(&event);
}

void CursesScreen::Resize(int rows, int cols) { resizeterm(rows, cols); }

unsigned long MouseClick() { return BUTTON1_CLICKED; }
unsigned long MouseDoubleClick() { return BUTTON1_DOUBLE_CLICKED; }
unsigned long MousePress() { return BUTTON1_PRESSED; }
unsigned long MouseRelease() { return BUTTON1_RELEASED; }
// Curses reports the wheel as buttons: 4 for up, 5 for down.
unsigned long WheelUp() { return BUTTON4_PRESSED; }
unsigned long WheelDown() { return BUTTON5_PRESSED; }
int KeyBackTab() { return KEY_BTAB; }
int KeyResize() { return KEY_RESIZE; }
int KeyHome() { return KEY_HOME; }
int KeyEnd() { return KEY_END; }
int KeyNpage() { return KEY_NPAGE; }

}  // namespace xav::test
