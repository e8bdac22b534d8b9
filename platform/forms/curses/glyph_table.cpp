#include "platform/forms/curses/glyph_table.h"

#include <cwchar>

#include "text/cp437.h"

namespace xav::forms {

GlyphTable::GlyphTable(bool unicode) : unicode_(unicode) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    Glyph& glyph = glyphs_[b];
    if (unicode) {
      const auto character = static_cast<wchar_t>(Cp437ToUnicode(b));
      // A glyph the locale would not show in one cell gets its look-alike,
      // so that every byte keeps taking exactly one cell.
      if (wcwidth(character) == 1) {
        glyph.character = character;
        continue;
      }
    } else if (const char letter = Cp437ToLineDrawing(b)) {
      // What curses maps the letter to: the terminal's alternate character
      // set when it has one, else its own ASCII stand-in.
      const chtype drawn = NCURSES_ACS(letter);
      if ((drawn & A_CHARTEXT) != 0) {
        glyph.character = static_cast<wchar_t>(drawn & A_CHARTEXT);
        glyph.attributes = drawn & A_ATTRIBUTES;
        continue;
      }
    }
    glyph.character = static_cast<wchar_t>(static_cast<unsigned char>(Cp437ToAscii(b)));
  }
}

}  // namespace xav::forms
