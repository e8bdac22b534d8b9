#pragma once
// Grid cells as curses cells: each value's glyph, colour pair and
// attributes are worked out once, and a run of cells goes to curses in one
// call. Internal to the curses back end.
#include <curses.h>

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/forms/cell_grid.h"

namespace xav::forms {

class ColourPairs;
class GlyphTable;

class DrawnCells {
 public:
  // bold: whether the terminal can show bold text.
  DrawnCells(const GlyphTable& glyphs, ColourPairs& colours, bool bold)
      : glyphs_(glyphs), colours_(colours), bold_(bold) {}

  // Puts the cells into curses' screen from (row, col) on, without moving
  // the cursor, so the bottom-right cell is no special case.
  void Draw(int row, int col, std::span<const Cell> cells);

 private:
  const cchar_t& Drawn(const Cell& cell);

  const GlyphTable& glyphs_;
  ColourPairs& colours_;
  bool bold_;
  std::unordered_map<std::uint32_t, cchar_t> drawn_;
  std::vector<cchar_t> run_;
};

}  // namespace xav::forms
