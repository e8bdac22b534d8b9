/*
 * Runs a Window with four controls on a test screen and checks the focus, the clicks and the cells
 * drawn. Input comes from a script whose steps run while the window waits in Run, so each test
 * queues the script before it calls Run, and a step sees the effect of what the step before it
 * pushed. Tests of drawing alone need only Show, since focus, caption and visibility changes
 * appear on the screen at once.
 */
#include "platform/forms/form_window.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/command_button.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"
#include "tests/forms/test_screen.h"

namespace xav::forms {
namespace {

// A window with a text box, two buttons and a label (which takes no focus).
struct TestWindow {
  // The click handlers hold this, so a TestWindow must stay where it was built. The controls are
  // built before the constructor's body adds them, and they are destroyed before the window, which
  // is declared first.
  explicit TestWindow(test::TestScreen& screen) : window(screen.desktop(), "TEST WINDOW", {7, 0}) {
    // The order of adding is the tab order. The label stands between the two buttons so that Tab
    // has to pass over it.
    for (Control* control : std::initializer_list<Control*>{&text, &first, &label, &second}) window.Add(*control);
    first.SetOnClick([this] { clicks.push_back("first"); });
    second.SetOnClick([this] { clicks.push_back("second"); });
  }
  Window window;
  TextBox text{{0, 0, 10, 40}, {15, 0}, "some text"};
  CommandButton first{{20, 0, 3, 12}, {7, 0}, "&First"};
  Label label{{12, 0, 1, 10}, {7, 0}, "A label"};
  // The ampersand makes "o" the access key, so a test can tell the marked letter from the first
  // one.
  CommandButton second{{20, 20, 3, 12}, {7, 0}, "Sec&ond"};
  std::vector<std::string> clicks;
};

TEST(Window, TabAndShiftTabGoRoundTheTabOrder) {
  test::TestScreen screen;
  TestWindow w(screen);
  std::vector<const Control*> seen;
  // Notes the focus before the step's key is pushed, so each entry shows what the previous key
  // did.
  auto note = [&] { seen.push_back(w.window.focused()); };
  const auto tab = [&](Key key) {
    // The key is copied because the step runs long after tab has returned.
    return [&, key] {
      note();
      screen.Push({test::KeyPress(key)});
    };
  };
  // Five keys and six notes: Tab goes from text to first to second and round to text, then
  // Shift+Tab goes back round to second and on to first. The last step only notes.
  screen.Script({tab(Key::kTab), tab(Key::kTab), tab(Key::kTab), tab(Key::kBackTab), tab(Key::kBackTab), note});
  w.window.Show();
  w.window.Run();
  EXPECT_EQ(seen, (std::vector<const Control*>{&w.text, &w.first, &w.second, &w.text, &w.second, &w.first}));
}

// The screen cells that carry the focus mark, and the frame of an area.
std::set<std::pair<int, int>> FocusMarked(const test::TestScreen& screen) {
  std::set<std::pair<int, int>> marked;
  const CellGrid& grid = screen.terminal().screen();
  for (int row = 0; row < grid.rows(); ++row) {
    for (int col = 0; col < grid.cols(); ++col) {
      if (grid.at(row, col).focus) marked.emplace(row, col);
    }
  }
  return marked;
}

std::set<std::pair<int, int>> FrameOf(Rect area) {
  std::set<std::pair<int, int>> frame;
  for (int row = area.row; row < area.row + area.rows; ++row) {
    for (int col = area.col; col < area.col + area.cols; ++col) {
      // For {21, 1, 3, 12} this takes rows 21 and 23 whole and columns 1 and 12 of row 22, 26
      // cells in all.
      const bool edge =
          row == area.row || row == area.row + area.rows - 1 || col == area.col || col == area.col + area.cols - 1;
      if (edge) frame.emplace(row, col);
    }
  }
  return frame;
}

// The focused control's frame has double lines, and its cells, and only
// they, carry the mark that a terminal without double lines shows.
TEST(Window, FocusIsShownByADoubleFrameWhoseCellsAreMarked) {
  test::TestScreen screen;
  TestWindow w(screen);
  w.window.Show();
  // The text box: client (0, 0) is screen (1, 1); the button below it.
  EXPECT_EQ(screen.Text(1, 1, 3), "╔══");
  EXPECT_EQ(screen.Rows({21, 1, 3, 12}), (std::vector<std::string>{"┌──────────┐", "│  First   │", "└──────────┘"}));
  // Comparing whole sets also catches a mark left inside the control or anywhere else on the
  // screen.
  EXPECT_EQ(FocusMarked(screen), FrameOf({1, 1, 10, 40}));
  // The text box must lose its double lines and marks in the same call that gives them to the
  // button.
  w.window.Focus(w.first);
  EXPECT_EQ(screen.Text(1, 1, 3), "┌──");
  EXPECT_EQ(screen.Rows({21, 1, 3, 12}), (std::vector<std::string>{"╔══════════╗", "║  First   ║", "╚══════════╝"}));
  EXPECT_EQ(FocusMarked(screen), FrameOf({21, 1, 3, 12}));
  EXPECT_EQ(screen.At(21, 1).colours, (TextColours{7, 0}));  // in the button's own colours
}

struct AccessCase {
  const char* what;
  // True starts the case with the focus on the second button, false leaves it on the text box.
  bool focus_on_button;
  std::vector<InputEvent> events;
  std::vector<std::string> clicks;
  // Makes googletest print the case's name instead of its raw bytes.
  friend void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.what; }
};

class WindowAccessKeys : public testing::TestWithParam<AccessCase> {};

TEST_P(WindowAccessKeys, PressTheButtonOfTheirLetter) {
  test::TestScreen screen;
  TestWindow w(screen);
  // A case's events are all pushed in one step, so the window handles them one after another
  // without the script between them.
  screen.Script({[&] { screen.Push(GetParam().events); }});
  w.window.Show();
  if (GetParam().focus_on_button) w.window.Focus(w.second);
  w.window.Run();
  EXPECT_EQ(w.clicks, GetParam().clicks);
}

// With the focus on the second button, a plain "f" still clicks the first one, while in the text
// box it is only text. Enter and the space bar each click the focused button, hence "second"
// twice. The case's name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowAccessKeys,
    testing::Values(AccessCase{"AltFromTheTextBox", false, {test::Alt('f')}, {"first"}},
                    AccessCase{"AltInCapitals", false, {test::Alt('O')}, {"second"}},
                    AccessCase{"PlainLetterInTheTextBoxIsNoKey", false, {test::Typed('f'), test::Typed('o')}, {}},
                    AccessCase{"PlainLetterOnAButton", true, {test::Typed('f')}, {"first"}},
                    AccessCase{"EnterAndSpaceOnAButton",
                               true,
                               {test::KeyPress(Key::kEnter), test::Typed(' ')},
                               {"second", "second"}},
                    AccessCase{"LetterWithoutAButton", true, {test::Typed('z'), test::Alt('z')}, {}},
                    AccessCase{"LoneEscapeIsNoKey", true, {test::KeyPress(Key::kEscape)}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Window, AnAccessKeyMovesTheFocusToItsButton) {
  test::TestScreen screen;
  TestWindow w(screen);
  const Control* focused_in_click = nullptr;
  // Reads the focus inside the handler, so a focus that moved only after the click would fail the
  // test.
  w.first.SetOnClick([&] { focused_in_click = w.window.focused(); });
  screen.Script({[&] { screen.Push({test::Alt('f')}); }});
  w.window.Show();
  w.window.Run();
  EXPECT_EQ(focused_in_click, &w.first);
}

TEST(Window, TheMouseClicksAButtonAndFocusesWhatItHits) {
  test::TestScreen screen;
  TestWindow w(screen);
  // Client (r, c) is screen (r + 1, c + 1) in an 80 x 25 terminal.
  const auto mouse = [&](int row, int col, MouseAction action) {
    return [&, row, col, action] { screen.Push({test::Mouse(row, col, action)}); };
  };
  // Screen (22, 25) is client (21, 24), inside the second button's rows 20 to 22 and columns 20 to
  // 31. Screen (5, 5) falls in the text box, which the next step finds focused.
  screen.Script({mouse(22, 25, MouseAction::kClick), mouse(5, 5, MouseAction::kClick),
                 [&] {
                   EXPECT_EQ(w.window.focused(), &w.text);
                   // Pressed at client (20, 1) and released at (21, 2): another cell, but the same
                   // button, so it counts as a click.
                   screen.Push({test::Mouse(21, 2, MouseAction::kPress)});
                 },
                 mouse(22, 3, MouseAction::kRelease), mouse(21, 22, MouseAction::kPress),
                 mouse(10, 60, MouseAction::kRelease),  // let go elsewhere: no click
                 mouse(13, 2, MouseAction::kClick)});   // a label takes nothing
  w.window.Show();
  w.window.Run();
  EXPECT_EQ(w.clicks, (std::vector<std::string>{"second", "first"}));
  // The press alone moved the focus here; neither the release elsewhere nor the click on the label
  // took it away.
  EXPECT_EQ(w.window.focused(), &w.second);
}

TEST(Window, ButtonCaptionHidesItsAmpersandAndUnderlinesTheKey) {
  test::TestScreen screen;
  TestWindow w(screen);
  w.window.Show();
  // "First" centred in the 10 cells inside the frame of client (20, 0).
  EXPECT_EQ(screen.Text(22, 1, 12), "│  First   │");
  // The five letters leave 5 of the 10 cells from column 2 on; two go to the left, so the "F" is
  // at column 4.
  EXPECT_TRUE(screen.At(22, 4).underline);
  EXPECT_FALSE(screen.At(22, 5).underline);
  // A doubled ampersand shows as one and marks nothing. The text fills columns 22 to 31, and its
  // "S", seventh of ten characters, is at column 28.
  w.second.SetCaption("&&Go && &Stop");
  EXPECT_EQ(screen.Text(22, 22, 10), "&Go & Stop");
  for (int col = 22; col < 32; ++col) EXPECT_EQ(screen.At(22, col).underline, col == 28) << col;
  EXPECT_EQ(w.second.access_key(), 's');
}

TEST(Window, CentredOnTheDesktopOfALargerTerminal) {
  test::TestScreen screen(31, 100);
  screen.desktop().SetAppearance({palette::kBlue, palette::kBlue, cp437::kMediumShade});
  TestWindow w(screen);
  w.window.Show();
  const auto [row, col] = screen.Find("TEST WINDOW");
  EXPECT_EQ(row, 3);                   // (31 - 25) / 2
  EXPECT_EQ(col, 10 + (80 - 11) / 2);  // (100 - 80) / 2, then centred in the caption bar
  EXPECT_EQ(screen.At(3, 10).colours, (TextColours{1, 15}));
  EXPECT_EQ(screen.Text(3, 9, 1), "▒");
  EXPECT_EQ(screen.Text(27, 9, 3), "▒└─");  // the window's last row
  EXPECT_EQ(screen.Text(27, 88, 3), "─┘▒");
  EXPECT_EQ(screen.Text(28, 10, 80), [] {
    std::string shade;
    // The shade takes several bytes in UTF-8, so the row is put together by appending strings, not
    // by repeating a char.
    for (int i = 0; i < 80; ++i) shade += "▒";
    return shade;
  }());
  EXPECT_EQ(screen.At(28, 50).colours, (TextColours{1, 7}));
  // A click is taken where the window stands.
  screen.Script({[&] { screen.Push({test::Mouse(3 + 22, 10 + 3, MouseAction::kClick)}); }});
  w.window.Run();
  EXPECT_EQ(w.clicks, (std::vector<std::string>{"first"}));
}

// A terminal smaller than the window keeps the window's top-left corner at (0, 0). The caption
// still starts at column 34, so 40 columns leave room for the six characters "TEST W".
TEST(Window, ClippedInASmallerTerminalAndRedrawnWhenItGrows) {
  test::TestScreen screen(12, 40);
  TestWindow w(screen);
  screen.Script({[&] {
                   // The window from its top-left corner, as far as the terminal goes.
                   EXPECT_EQ(screen.Rows({0, 0, 4, 40}), (std::vector<std::string>{
                                                             std::string(34, ' ') + "TEST W",
                                                             "│╔══════════════════════════════════════",
                                                             "│║some text                             ",
                                                             "│║                                      ",
                                                         }));
                   screen.terminal().Resize(25, 80);
                 },
                 [&] {
                   EXPECT_EQ(screen.Find("TEST WINDOW"), std::make_pair(0, 34));
                   EXPECT_EQ(screen.Text(22, 1, 12), "│  First   │");
                   EXPECT_EQ(screen.Text(24, 79, 1), "┘");
                   screen.terminal().Resize(5, 10);
                 },
                 [&] {
                   EXPECT_EQ(screen.terminal().screen().rows(), 5);
                   EXPECT_EQ(screen.terminal().screen().cols(), 10);
                   EXPECT_EQ(screen.Text(1, 0, 3), "│╔═");
                 }});
  w.window.Show();
  w.window.Run();
  // The expectations inside the steps count only if every step ran, which this confirms.
  EXPECT_TRUE(screen.terminal().script_done());
}

TEST(Window, HidingTheFocusedControlMovesTheFocusOn) {
  test::TestScreen screen;
  TestWindow w(screen);
  w.window.Show();
  w.window.Focus(w.first);
  // The next control in tab order that takes focus is the second button, past the label; the
  // hidden button's cells turn blank.
  w.first.SetVisible(false);
  EXPECT_EQ(w.window.focused(), &w.second);
  EXPECT_EQ(screen.Text(22, 1, 12), std::string(12, ' '));
}

}  // namespace
}  // namespace xav::forms
