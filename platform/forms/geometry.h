#pragma once
// A rectangle of character cells: top-left corner and size.
namespace xav::forms {

struct Rect {
  int row = 0;
  int col = 0;
  int rows = 0;
  int cols = 0;

  bool Contains(int r, int c) const { return r >= row && r < row + rows && c >= col && c < col + cols; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace xav::forms
