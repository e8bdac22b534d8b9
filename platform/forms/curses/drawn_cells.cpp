#include "platform/forms/curses/drawn_cells.h"

#include "platform/forms/curses/colour_pairs.h"
#include "platform/forms/curses/glyph_table.h"

namespace xav::forms {

void DrawnCells::Draw(int row, int col, std::span<const Cell> cells) {
  run_.clear();
  for (const Cell& cell : cells) run_.push_back(Drawn(cell));
  mvwadd_wchnstr(stdscr, row, col, run_.data(), static_cast<int>(run_.size()));
}

namespace {

// The focused frame in ASCII: "=" along its top and bottom, "#" at its
// sides and corners.
Glyph FocusMarker(unsigned char frame_byte) {
  constexpr unsigned char kDoubleHorizontal = 0xCD;
  return {frame_byte == kDoubleHorizontal ? L'=' : L'#', A_NORMAL};
}

}  // namespace

const cchar_t& DrawnCells::Drawn(const Cell& cell) {
  const std::uint32_t key =
      static_cast<std::uint32_t>(cell.byte) | static_cast<std::uint32_t>(cell.colours.background) << 8 |
      static_cast<std::uint32_t>(cell.colours.foreground) << 16 | static_cast<std::uint32_t>(cell.underline) << 24 |
      static_cast<std::uint32_t>(cell.focus) << 25;
  if (const auto found = drawn_.find(key); found != drawn_.end()) return found->second;
  Glyph glyph = glyphs_[cell.byte];
  const CursesColours resolved = colours_.Resolve(cell.colours);
  bool bold = resolved.bold;
  // Line drawing has single lines only: there the focused frame is drawn
  // bold, in its own colours, or, on a terminal without bold or where bold
  // already stands for a bright foreground (eight colours), with marker
  // characters. Reverse video would swap the control's colours.
  if (cell.focus && !glyphs_.double_lines()) {
    if (bold_ && !bold) {
      bold = true;
    } else {
      glyph = FocusMarker(cell.byte);
    }
  }
  attr_t attributes = glyph.attributes;
  if (bold) attributes |= A_BOLD;
  if (resolved.reverse) attributes |= A_REVERSE;
  if (cell.underline) attributes |= A_UNDERLINE;
  const wchar_t text[2] = {glyph.character, L'\0'};
  cchar_t drawn;
  setcchar(&drawn, text, attributes, resolved.pair, nullptr);
  return drawn_.emplace(key, drawn).first->second;
}

}  // namespace xav::forms
