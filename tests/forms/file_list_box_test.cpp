/*
 * Drives a FileListBox directly, with no window or event loop around it: the tests fill a
 * ListedFiles, build the box on it, send it input and check the names, the selection and the
 * scroll position. The box goes on reading the same ListedFiles, so that object is declared before
 * the box and outlives it. A change to its names reaches the box when it lists again, which is why
 * Refresh follows each such change.
 */
#include "platform/forms/file_list_box.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/forms/listed_files.h"
#include "tests/forms/test_screen.h"

namespace xav::forms {
namespace {

using test::ListedFiles;

using test::KeyPress;

// 12 x 16 as in the window: 10 names in view.
constexpr Rect kBounds{0, 0, 12, 16};

TEST(FileListBox, ListsTheMatchingFilesAgainOnEachPatternAndRefresh) {
  ListedFiles files({"1_XAV.DAT", "ABC-MET.DAT", "CAPTURE.LOG", "XAV.CNF", "notes.dat"});
  FileListBox list(kBounds, {1, 15}, files);
  EXPECT_EQ(list.names().size(), 5u);  // "*.*" at first
  list.SetPattern("*.DAT;CAPTURE.LOG");
  // XAV.CNF fits neither pattern and drops out. notes.dat stays, since letters match without
  // regard to case, and it keeps its own spelling.
  EXPECT_EQ(list.names(), (std::vector<std::string>{"1_XAV.DAT", "ABC-MET.DAT", "CAPTURE.LOG", "notes.dat"}));

  list.Select(1);
  files.names = {"1_XAV.DAT", "ABC-MET.DAT", "DEF-MET.DAT"};
  list.Refresh();
  EXPECT_EQ(list.names(), (std::vector<std::string>{"1_XAV.DAT", "ABC-MET.DAT", "DEF-MET.DAT"}));
  EXPECT_EQ(list.selected(), "ABC-MET.DAT");  // still there, still selected
  files.names = {"1_XAV.DAT"};
  list.Refresh();
  // The selected name has gone from the directory, so the selection becomes none instead of
  // passing to the name that is left.
  EXPECT_EQ(list.selected(), std::nullopt);
}

// A directory that cannot be read (no read permission) lists nothing; the
// window still starts, and the names come back once it can be read again.
TEST(FileListBox, ADirectoryThatCannotBeListedShowsAnEmptyList) {
  ListedFiles files({"1_XAV.DAT", "CAPTURE.LOG"});
  // Set before the box is built, so that the listing made for a new box already meets the failure;
  // the exception must not leave the constructor.
  files.unlistable = true;
  FileListBox list(kBounds, {1, 15}, files, "*.DAT;CAPTURE.LOG");
  EXPECT_TRUE(list.names().empty());
  files.unlistable = false;
  list.Refresh();
  EXPECT_EQ(list.names(), (std::vector<std::string>{"1_XAV.DAT", "CAPTURE.LOG"}));
}

TEST(FileListBox, KeysMoveTheSelectionAndKeepItInView) {
  ListedFiles files;
  // F100.DAT to F124.DAT: with three digits in each, alphabetical order is also number order, and
  // index i is the name with 100 + i.
  for (int i = 0; i < 25; ++i) files.names.push_back("F" + std::to_string(100 + i) + ".DAT");
  FileListBox list(kBounds, {1, 15}, files);
  EXPECT_EQ(list.selected(), std::nullopt);
  struct Step {
    Key key;
    std::size_t selected;
    std::size_t top;
  };
  // With 10 rows in view, the selection stays between top and top + 9. The first Down selects name
  // 0, as nothing was selected. Page Down goes from 0 to 9, the last row in view, and one more
  // Down scrolls by one. End gives 24 with top 24 - 9 = 15, and Page Up goes back 9 to 15.
  for (const Step& step : {Step{Key::kDown, 0, 0}, Step{Key::kDown, 1, 0}, Step{Key::kUp, 0, 0}, Step{Key::kUp, 0, 0},
                           Step{Key::kPageDown, 9, 0}, Step{Key::kDown, 10, 1}, Step{Key::kEnd, 24, 15},
                           Step{Key::kDown, 24, 15}, Step{Key::kPageUp, 15, 15}, Step{Key::kHome, 0, 0}}) {
    // Keys that cannot move further, Up on the first name and Down on the last, still count as
    // taken.
    EXPECT_TRUE(list.OnKey(KeyPress(step.key)));
    EXPECT_EQ(list.selected_index(), step.selected);
    EXPECT_EQ(list.top_index(), step.top);
  }
  EXPECT_FALSE(list.OnKey(KeyPress(Key::kLeft)));
}

// Tabbed into, a list without a selection selects its first name; one
// with a selection, or without names, stays as it is.
TEST(FileListBox, TabbedIntoItSelectsItsFirstNameWhenNoneIsSelected) {
  struct Case {
    std::vector<std::string> names;
    std::optional<std::size_t> selected_before, selected_after;
  } cases[] = {
      {{"1_XAV.DAT", "ABC-MET.DAT"}, std::nullopt, 0},
      {{"1_XAV.DAT", "ABC-MET.DAT"}, 1, 1},
      {{}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    ListedFiles files(c.names);
    FileListBox list(kBounds, {1, 15}, files);
    if (c.selected_before) list.Select(*c.selected_before);
    list.OnTabbedInto();
    EXPECT_EQ(list.selected_index(), c.selected_after) << c.names.size();
  }
}

TEST(FileListBox, ATypedCharacterSelectsTheNextNameStartingWithItGoingRound) {
  ListedFiles files({"1_XAV.DAT", "ABC-MET.DAT", "ATL-MET.DAT", "CAPTURE.LOG", "cle-met.dat"});
  FileListBox list(kBounds, {1, 15}, files);
  struct Step {
    char typed;
    std::size_t selected;
  };
  // The search starts after the selected name and ignores case: 'a' finds 1, then 2, then goes
  // round to 1. 'z' matches nothing and leaves 3 selected; '1' comes back to 0, its only match.
  for (const Step& step : {Step{'a', 1}, Step{'a', 2}, Step{'a', 1}, Step{'C', 3}, Step{'c', 4}, Step{'c', 3},
                           Step{'z', 3}, Step{'1', 0}, Step{'1', 0}}) {
    EXPECT_TRUE(list.OnKey(test::Typed(step.typed))) << step.typed;  // taken even without a match
    EXPECT_EQ(list.selected_index(), step.selected) << step.typed;
  }
}

TEST(FileListBox, DoubleClickAndEnterActivateAClickOnlySelects) {
  ListedFiles files({"A.DAT", "B.DAT", "C.DAT"});
  FileListBox list(kBounds, {1, 15}, files);
  int activated = 0;
  list.SetOnActivate([&] { ++activated; });
  // Mouse positions count from the box's corner, frame included, so an unscrolled list has name r
  // - 1 on row r.
  list.OnMouse({2, 3, MouseAction::kClick});  // row 2 of the box: the second name
  EXPECT_EQ(list.selected(), "B.DAT");
  EXPECT_EQ(activated, 0);
  list.OnMouse({3, 3, MouseAction::kDoubleClick});
  EXPECT_EQ(list.selected(), "C.DAT");
  EXPECT_EQ(activated, 1);
  list.OnMouse({6, 3, MouseAction::kDoubleClick});  // below the names
  list.OnMouse({0, 3, MouseAction::kDoubleClick});  // on the frame
  EXPECT_EQ(list.selected(), "C.DAT");
  EXPECT_EQ(activated, 1);
  list.OnKey(KeyPress(Key::kEnter));
  EXPECT_EQ(activated, 2);
}

TEST(FileListBox, DrawsTheNamesCutAtTheFrameAndTheSelectionReversed) {
  ListedFiles files({"A.DAT", "LONG-FILE-NAME.DAT", "C.DAT"});
  // Inside the frame 4 rows of 14 columns are left, so the 18 characters of the long name are cut
  // to 14.
  FileListBox list({0, 0, 6, 16}, {1, 15}, files);
  list.Select(2);
  CellGrid grid(6, 16);
  list.Draw(Canvas(grid), /*focused=*/true);
  EXPECT_EQ(test::RowsOf(grid, {0, 0, 6, 16}), (std::vector<std::string>{
                                                   "╔══════════════╗",
                                                   "║A.DAT         ║",
                                                   "║LONG-FILE-NAME║",
                                                   "║C.DAT         ║",
                                                   "║              ║",
                                                   "╚══════════════╝",
                                               }));
  EXPECT_EQ(grid.at(1, 1).colours, (TextColours{1, 15}));
  EXPECT_EQ(grid.at(3, 1).colours, (TextColours{15, 1}));
  EXPECT_EQ(grid.at(3, 14).colours, (TextColours{15, 1}));  // the whole row
  EXPECT_EQ(grid.at(3, 15).colours, (TextColours{1, 15}));  // not the frame
}

}  // namespace
}  // namespace xav::forms
