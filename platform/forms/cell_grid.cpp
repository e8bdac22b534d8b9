/*
 * Sizes the single block that holds the cells; negative dimensions become zero, and references
 * from at() do not survive Resize.
 */
#include "platform/forms/cell_grid.h"

#include <algorithm>

namespace xav::forms {

CellGrid::CellGrid(int rows, int cols) { Resize(rows, cols); }

void CellGrid::Resize(int rows, int cols) {
  rows_ = std::max(0, rows);
  cols_ = std::max(0, cols);
  cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), Cell{});
}

}  // namespace xav::forms
