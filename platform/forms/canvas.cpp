/*
 * Turns drawing in local coordinates into writes to a shared cell grid. A canvas points to the
 * grid and owns nothing, so the grid must outlive it and its parts. Text, frames and scroll thumbs
 * end in Set, which shifts them to grid cells and drops what is out of view; Fill writes the
 * visible rows directly.
 */
#include "platform/forms/canvas.h"

#include <algorithm>

namespace xav::forms {
namespace {

Rect Intersection(const Rect& a, const Rect& b) {
  const int top = std::max(a.row, b.row);
  const int left = std::max(a.col, b.col);
  const int bottom = std::min(a.row + a.rows, b.row + b.rows);
  const int right = std::min(a.col + a.cols, b.col + b.cols);
  // Rectangles that do not meet come out empty, not negative: rows 0..2 and 5..6 give 3 - 5 = -2,
  // held at 0.
  return {top, left, std::max(0, bottom - top), std::max(0, right - left)};
}

struct FrameBytes {
  unsigned char top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
};
constexpr FrameBytes kSingleFrame{0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
constexpr FrameBytes kDoubleFrame{0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};

}  // namespace

Canvas::Canvas(CellGrid& grid) : grid_(&grid) {
  area_ = {0, 0, grid.rows(), grid.cols()};
  clip_ = area_;
}

Canvas Canvas::Part(Rect part) const {
  const Rect area{area_.row + part.row, area_.col + part.col, part.rows, part.cols};
  // The area keeps its full size and only the clip shrinks, so a part half off the screen still
  // lays out and frames itself as a whole.
  return Canvas(*grid_, area, Intersection(Intersection(area, area_), clip_));
}

void Canvas::Put(int row, int col, unsigned char byte, TextColours colours, bool underline) const {
  Set(row, col, Cell{byte, colours, underline});
}

void Canvas::Set(int row, int col, const Cell& cell) const {
  const int y = area_.row + row;
  const int x = area_.col + col;
  if (row < 0 || col < 0 || row >= area_.rows || col >= area_.cols || !clip_.Contains(y, x)) return;
  grid_->at(y, x) = cell;
}

void Canvas::Text(int row, int col, std::string_view bytes, TextColours colours, int width) const {
  // A negative col adds room, and Set drops the cells left of the edge: at col -2 of 10 columns,
  // up to 12 bytes are walked and the last 10 can show.
  const int room = std::max(0, area_.cols - col);
  const auto count = static_cast<int>(
      std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(width < 0 ? room : std::min(width, room))));
  for (int i = 0; i < count; ++i) {
    Put(row, col + i, static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]), colours);
  }
}

void Canvas::Fill(TextColours colours, unsigned char byte) const {
  // The visible part lies within the area and the grid: no cell to test.
  const Cell cell{byte, colours};
  for (int y = clip_.row; y < clip_.row + clip_.rows; ++y) {
    // An empty clip can start beyond the grid's last column, where even taking the cell's address
    // would be out of range.
    if (clip_.cols > 0) std::fill_n(&grid_->at(y, clip_.col), clip_.cols, cell);
  }
}

void Canvas::Frame(TextColours colours, FrameStyle style, bool with_top) const {
  if (area_.rows < 2 || area_.cols < 2) return;
  const bool focused = style == FrameStyle::kFocused;
  const FrameBytes& f = focused ? kDoubleFrame : kSingleFrame;
  const auto line = [&](int row, int col, unsigned char byte) {
    Set(row, col, Cell{.byte = byte, .colours = colours, .underline = false, .focus = focused});
  };
  const int bottom = area_.rows - 1;
  const int right = area_.cols - 1;
  for (int col = 1; col < right; ++col) {
    if (with_top) line(0, col, f.horizontal);
    line(bottom, col, f.horizontal);
  }
  for (int row = with_top ? 1 : 0; row < bottom; ++row) {
    line(row, 0, f.vertical);
    line(row, right, f.vertical);
  }
  if (with_top) {
    line(0, 0, f.top_left);
    line(0, right, f.top_right);
  }
  line(bottom, 0, f.bottom_left);
  line(bottom, right, f.bottom_right);
}

void Canvas::ScrollThumb(int col, int first, int last, long top, long visible, long total, TextColours colours) const {
  // Past this test range is at least 1, so the division below cannot be by zero.
  if (total <= visible || last < first) return;
  const long track = last - first + 1;
  const long range = total - visible;
  // Rows 1..10 with 10 of 50 lines visible and top 20: 20 * 9 / 40 = 4, so the thumb is in row 5.
  // Rounding down keeps a longer track's last row for the very end of the view.
  const long offset = std::clamp(top, 0L, range) * (track - 1) / range;
  Put(first + static_cast<int>(offset), col, cp437::kFullBlock, colours);
}

}  // namespace xav::forms
