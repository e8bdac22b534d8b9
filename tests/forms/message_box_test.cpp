/*
 * Checks how a message box is laid out, drawn and dismissed. All tests but one go through a
 * TestScreen: Script queues steps, ShowMessageBox blocks until the box closes, and the test
 * terminal runs one step at each wait, so a step sees the screen while the box is open. The step
 * then pushes the event under test, and the expectations after the call see what is left. The
 * remaining test calls LayOut and Draw directly on a bare grid. A wait that finds no event ends
 * input, which also closes a box.
 */
#include "platform/forms/message_box.h"

#include <gtest/gtest.h>

#include "platform/forms/desktop.h"
#include "tests/forms/test_screen.h"

namespace xav::forms {
namespace {

constexpr Appearance kBlue{palette::kBlue, palette::kBlue, cp437::kMediumShade};

TEST(MessageBox, ShowsTitleLinesAndOkOnTheDesktop) {
  test::TestScreen screen;
  screen.desktop().SetAppearance(kBlue);
  // The expectations run inside a step, so they would be skipped without a trace if the box never
  // waited for input; this flag turns that into a failure.
  bool checked = false;
  screen.Script({[&] {
    // 3 lines, the widest 26 wide: 30 x 8 cells in the middle of 80 x 25,
    // with a column of the desktop on either side.
    EXPECT_EQ(screen.Rows({8, 24, 8, 32}), (std::vector<std::string>{
                                               "▒          NOT FOUND           ▒",
                                               "▒│                            │▒",
                                               "▒│ OOPS! Couldn't find A.LOG  │▒",
                                               "▒│                            │▒",
                                               "▒│ Be sure the file is there. │▒",
                                               "▒│                            │▒",
                                               "▒│             OK             │▒",
                                               "▒└────────────────────────────┘▒",
                                           }));
    // The box covers columns 25 to 54, since (80 - 30) / 2 = 25, so these two cells are the ends
    // of the bar.
    EXPECT_EQ(screen.At(8, 25).colours, (TextColours{1, 15}));  // the title bar
    EXPECT_EQ(screen.At(8, 54).colours, (TextColours{1, 15}));
    EXPECT_EQ(screen.At(12, 27).colours, (TextColours{7, 0}));
    // OK is six cells, "  OK  ", centred in the 30 columns: 25 + (30 - 6) / 2 = 37 up to 42.
    // Column 43 is the first cell back in the box's own colours.
    EXPECT_EQ(screen.At(14, 37).colours, (TextColours{0, 7}));  // OK, reversed
    EXPECT_EQ(screen.At(14, 42).colours, (TextColours{0, 7}));
    EXPECT_EQ(screen.At(14, 43).colours, (TextColours{7, 0}));
    EXPECT_EQ(screen.At(0, 0).colours, (TextColours{1, 7}));  // the desktop
    checked = true;
    screen.Push({test::KeyPress(Key::kEnter)});
  }});
  // The line end after the last line adds no fourth line: the box has 3 rows of text, the empty
  // one between included.
  screen.desktop().ShowMessageBox("NOT FOUND", "OOPS! Couldn't find A.LOG\r\n\r\nBe sure the file is there.\r\n");
  EXPECT_TRUE(checked);
  EXPECT_TRUE(screen.terminal().script_done());
  EXPECT_EQ(screen.desktop().open_box(), nullptr);
  EXPECT_EQ(screen.Text(12, 40, 1), "▒");  // gone from the screen
}

// A row of a box as wide as the screen: frame, a blank, the text padded
// to the 76 columns inside, a blank, frame.
std::string FullWidthRow(const std::string& text) { return "│ " + text + std::string(76 - text.size(), ' ') + " │"; }

// The first line reaches 71 columns at ".LOG", and " capture" would take it to 79, past the 76
// inside. With the wrap there are 5 rows of text; title, two blank rows, OK and the frame make 10,
// and (25 - 10) / 2 = 7.
TEST(MessageBox, ALineWiderThanTheScreenWrapsInABoxOfTheFullWidth) {
  test::TestScreen screen;
  bool checked = false;
  screen.Script({[&] {
    // 71 + " capture file." is wider than the 76 columns inside: the line
    // breaks before "capture"; 10 rows in all, from row 7.
    EXPECT_EQ(screen.Rows({7, 0, 10, 80}),
              (std::vector<std::string>{
                  std::string(33, ' ') + "FILE NOT FOUND" + std::string(33, ' '),
                  FullWidthRow(""),
                  FullWidthRow("OOPS! Couldn't find /HOME/PILOT/SKYVANE/CAPTURES/SESSION-2026-12-22.LOG"),
                  FullWidthRow("capture file."),
                  FullWidthRow(""),
                  FullWidthRow("Be sure the capture file is in the proper directory"),
                  FullWidthRow("and that you have spelled the name correctly."),
                  FullWidthRow(""),
                  "│" + std::string(36, ' ') + "  OK  " + std::string(36, ' ') + "│",
                  "└" +
                      [] {
                        // The glyph is several bytes in UTF-8, so the fill constructor of
                        // std::string, which repeats a single char, cannot build this line.
                        std::string line;
                        for (int i = 0; i < 78; ++i) line += "─";
                        return line;
                      }() +
                      "┘",
              }));
    checked = true;
    screen.Push({test::KeyPress(Key::kEnter)});
  }});
  screen.desktop().ShowMessageBox("FILE NOT FOUND",
                                  "OOPS! Couldn't find /HOME/PILOT/SKYVANE/CAPTURES/SESSION-2026-12-22.LOG capture "
                                  "file.\r\n\r\nBe sure the capture file is in the proper directory\r\nand that you "
                                  "have spelled the name correctly.\r\n");
  EXPECT_TRUE(checked);
}

// The title has 29 characters and still wraps on 30 columns. The text has 30 - 4 = 26 columns, so
// the path of 51 characters, longer than a whole row, is cut into 26 and 25 after it has moved to
// a row of its own.
TEST(MessageBox, OnANarrowScreenTheTitleWrapsAndALongWordBreaksInside) {
  const MessageBox box("Skyvane MET Converter - USAGE",
                       "Couldn't find /HOME/PILOT/SKYVANE/CAPTURES/SESSION-2026-12-22.LOG\r\n");
  const MessageBox::Layout layout = box.LayOut(25, 30);
  EXPECT_EQ(layout.placement, (Rect{8, 0, 9, 30}));
  // Relative to the box, not the screen: row 7 of the box is row 15 of the grid, because the
  // placement starts at row 8.
  EXPECT_EQ(layout.ok, (Rect{7, 12, 1, 6}));
  CellGrid grid(25, 30);
  box.Draw(Canvas(grid), kBlue);
  EXPECT_EQ(test::RowsOf(grid, {8, 0, 9, 30}), (std::vector<std::string>{
                                                   "   Skyvane MET Converter -    ",
                                                   "            USAGE             ",
                                                   "│                            │",
                                                   "│ Couldn't find              │",
                                                   "│ /HOME/PILOT/SKYVANE/CAPTUR │",
                                                   "│ ES/SESSION-2026-12-22.LOG  │",
                                                   "│                            │",
                                                   "│             OK             │",
                                                   "└────────────────────────────┘",
                                               }));
  EXPECT_EQ(grid.at(9, 0).colours, (TextColours{1, 15}));  // both title rows on the bar
}

struct Dismissal {
  const char* what;
  InputEvent event;
  // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const Dismissal& d, std::ostream* out) { *out << d.what; }
};

class MessageBoxDismissal : public testing::TestWithParam<Dismissal> {};

TEST_P(MessageBoxDismissal, ClosesAtOnce) {
  test::TestScreen screen;
  // The second step runs only if the box waits again after the event. It pushes nothing, so input
  // then ends and the test fails instead of waiting on.
  screen.Script({[&] { screen.Push({GetParam().event}); }, [&] { ADD_FAILURE() << "still open"; }});
  screen.desktop().ShowMessageBox("T", "text\r\n");
  EXPECT_EQ(screen.terminal().waits(), 1);
}

// The names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, MessageBoxDismissal,
                         testing::Values(Dismissal{"Enter", test::KeyPress(Key::kEnter)},
                                         Dismissal{"Space", test::Typed(' ')},
                                         Dismissal{"Esc", test::KeyPress(Key::kEscape)}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(MessageBox, SwallowsEveryOtherKeyAltLettersIncluded) {
  test::TestScreen screen;
  // Seven events, each one read after a wait.
  std::vector<std::function<void()>> steps = {[&] {
    screen.Push({test::Alt('c'), test::Typed('x'), test::Typed('o'), test::KeyPress(Key::kTab), test::Alt('x'),
                 test::KeyPress(Key::kDown), test::KeyPress(Key::kLeft)});
  }};
  // The first wait runs the step that pushes all seven events and returns the first of them. These
  // six empty steps go with the waits that return the other six, so the step after them runs once
  // the box has handled all seven: 1 + 6 + 1 = 8 waits.
  for (int i = 0; i < 6; ++i) steps.push_back([] {});
  steps.push_back([&] {
    EXPECT_NE(screen.desktop().open_box(), nullptr);
    EXPECT_NE(screen.Find("  OK  ").first, -1);
    screen.Push({test::Typed(' ')});
  });
  screen.Script(steps);
  screen.desktop().ShowMessageBox("T", "text\r\n");
  EXPECT_TRUE(screen.terminal().script_done());
  EXPECT_EQ(screen.terminal().waits(), 8);
}

// Each miss differs from a hit in one direction: (11, 37) has a column of OK but the wrong row,
// (13, 43) the right row but one column too far. The hit is on the leftmost cell. Three waits show
// that neither miss closed the box.
TEST(MessageBox, AClickOnOkClosesItAClickBesideItDoesNot) {
  test::TestScreen screen;
  // "T" over "text": a box of 6 x 12 at (9, 34), its OK in the cells 37..42 of row 13.
  screen.Script({
      [&] { screen.Push({test::Mouse(11, 37, MouseAction::kClick)}); },  // on the text
      [&] { screen.Push({test::Mouse(13, 43, MouseAction::kClick)}); },  // just right of OK
      [&] { screen.Push({test::Mouse(13, 37, MouseAction::kClick)}); },
  });
  screen.desktop().ShowMessageBox("T", "text\r\n");
  EXPECT_TRUE(screen.terminal().script_done());
  EXPECT_EQ(screen.terminal().waits(), 3);
}

// The first wait finds neither step nor event and reports the end of input. The box has to take
// that as a dismissal, because later waits would return the same and the call would never come
// back.
TEST(MessageBox, ClosesWhenInputEnds) {
  test::TestScreen screen;
  screen.desktop().ShowMessageBox("T", "text\r\n");  // no script: the terminal has nothing more to give
  EXPECT_TRUE(screen.terminal().input_ended());
}

}  // namespace
}  // namespace xav::forms
