#pragma once
// How each byte is drawn on this terminal: its code-page-437 glyph as a
// Unicode character, or, without a Unicode locale, a line-drawing
// character of the alternate set or an ASCII look-alike. Internal to the
// curses back end.
#include <curses.h>

#include <array>

namespace xav::forms {

struct Glyph {
  wchar_t character = L' ';
  attr_t attributes = A_NORMAL;  // A_ALTCHARSET for line drawing
};

class GlyphTable {
 public:
  // After the curses screen exists, so that the alternate set is known.
  explicit GlyphTable(bool unicode);
  const Glyph& operator[](unsigned char byte) const { return glyphs_[byte]; }
  // Whether double frame lines look double; line drawing has single ones.
  bool double_lines() const { return unicode_; }

 private:
  std::array<Glyph, 256> glyphs_;
  bool unicode_;
};

}  // namespace xav::forms
