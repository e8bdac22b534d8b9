#pragma once
// The screen as the widgets draw it: rows of cells, each one byte shown as
// its code-page-437 glyph, in colours of the text palette, maybe
// underlined, maybe marked as the edge of the focused control. Nothing here
// knows a terminal: a back end shows the grid.
#include <vector>

#include "platform/forms/text_colours.h"

namespace xav::forms {

struct Cell {
  unsigned char byte = ' ';
  TextColours colours{palette::kBlack, palette::kWhite};
  bool underline : 1 = false;  // an access key
  // A cell of the focused control's frame. Its double lines show the focus
  // where the terminal draws them; a back end that draws only single lines
  // shows the focus otherwise (bold, or a marker character), keeping the
  // cell's colours.
  bool focus : 1 = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};
static_assert(sizeof(Cell) == 4, "a paint fills and compares thousands of cells");

class CellGrid {
 public:
  CellGrid() = default;
  // Every cell blank.
  CellGrid(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Blank cells of the new size; none of the old ones stay.
  void Resize(int rows, int cols);

  // Within the grid only: callers clip (Canvas does).
  Cell& at(int row, int col) { return cells_[Index(row, col)]; }
  const Cell& at(int row, int col) const { return cells_[Index(row, col)]; }

 private:
  std::size_t Index(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
  }

  int rows_ = 0;
  int cols_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace xav::forms
