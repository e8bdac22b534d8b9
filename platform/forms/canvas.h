#pragma once
// Drawing into a rectangle of a cell grid. Coordinates are relative to the
// rectangle; whatever falls outside it or outside the grid is left out, so
// a window larger than the screen is drawn clipped. Every byte takes one
// cell, where the terminal shows its code-page-437 glyph.
#include <string_view>

#include "platform/forms/cell_grid.h"
#include "platform/forms/geometry.h"
#include "platform/forms/text_colours.h"

namespace xav::forms {

// The focused control's frame has double lines, and its cells carry the
// focus mark (Cell::focus) for terminals that draw single lines only.
enum class FrameStyle { kSingle, kFocused };

class Canvas {
 public:
  // The whole grid.
  explicit Canvas(CellGrid& grid);

  // A part of this canvas (relative to it), clipped to it.
  Canvas Part(Rect part) const;
  int rows() const { return area_.rows; }
  int cols() const { return area_.cols; }

  void Put(int row, int col, unsigned char byte, TextColours colours, bool underline = false) const;
  // The bytes from col on, at most width cells (to the right edge when -1).
  void Text(int row, int col, std::string_view bytes, TextColours colours, int width = -1) const;
  void Fill(TextColours colours, unsigned char byte = ' ') const;
  // A line along the canvas's edges; without its top, the sides run up to
  // the first row.
  void Frame(TextColours colours, FrameStyle style, bool with_top = true) const;
  // A scroll-bar thumb in column col, rows first..last: where the view of
  // visible rows out of total stands, top first. Nothing when all fits.
  void ScrollThumb(int col, int first, int last, long top, long visible, long total, TextColours colours) const;

 private:
  Canvas(CellGrid& grid, Rect area, Rect clip) : grid_(&grid), area_(area), clip_(clip) {}
  void Set(int row, int col, const Cell& cell) const;

  CellGrid* grid_;
  Rect area_;  // in grid cells
  Rect clip_;  // the part of area_ within the grid, in grid cells
};

namespace cp437 {
inline constexpr unsigned char kLightShade = 176;
inline constexpr unsigned char kMediumShade = 177;
inline constexpr unsigned char kFullBlock = 219;
}  // namespace cp437

}  // namespace xav::forms
