// Drawing stays inside its part and inside the grid: a window larger than
// the screen, or a control larger than its window, is cut off, never
// written past the grid's cells.
#include "platform/forms/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/forms/test_screen.h"

namespace xav::forms {
namespace {

TEST(Canvas, PartsAreClippedToTheirParentsAndTheGrid) {
  CellGrid grid(6, 10);
  const Canvas screen(grid);
  const TextColours colours{7, 0};
  screen.Fill(colours, '.');
  const Canvas part = screen.Part({1, 1, 4, 6});
  part.Fill(colours, 'a');
  part.Part({2, 3, 5, 6}).Fill({1, 15}, 'b');      // beyond its parent and the grid
  screen.Part({-2, -2, 3, 3}).Fill(colours, 'c');  // above and left of the grid
  screen.Text(5, 7, "TOOLONG", colours);
  screen.Text(0, 3, "xyz", colours, /*width=*/2);
  part.Put(-1, 0, 'X', colours);
  part.Put(0, 6, 'X', colours);
  EXPECT_EQ(test::RowsOf(grid, {0, 0, 6, 10}), (std::vector<std::string>{
                                                   "c..xy.....",
                                                   ".aaaaaa...",
                                                   ".aaaaaa...",
                                                   ".aaabbb...",
                                                   ".aaabbb...",
                                                   ".......TOO",
                                               }));
  EXPECT_EQ(grid.at(3, 4).colours, (TextColours{1, 15}));
  EXPECT_EQ(grid.at(3, 3).colours, colours);
}

}  // namespace
}  // namespace xav::forms
