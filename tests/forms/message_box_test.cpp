#include "platform/forms/message_box.h"

#include <gtest/gtest.h>

#include "platform/forms/desktop.h"
#include "tests/forms/virtual_screen.h"

namespace xav::forms {
namespace {

constexpr Appearance kBlue{palette::kBlue, palette::kBlue, cp437::kMediumShade};

TEST(MessageBox, ShowsTitleLinesAndOkOnTheDesktop) {
  test::VirtualScreen screen;
  screen.desktop().SetAppearance(kBlue);
  bool checked = false;
  screen.Script({[&] {
    // 3 lines, the widest 26 wide: 30 x 8 cells in the middle of 80 x 25.
    const Rect box{8, 25, 8, 30};
    EXPECT_EQ(screen.Text(box.row, box.col, box.cols), "          NOT FOUND           ");
    EXPECT_EQ(screen.Colours(box.row, box.col + 10), (TextColours{1, 15}));
    EXPECT_EQ(screen.Text(box.row + 2, box.col + 2, 26), "OOPS! Couldn't find A.LOG ");
    EXPECT_EQ(screen.Text(box.row + 3, box.col + 2, 26), std::string(26, ' '));
    EXPECT_EQ(screen.Text(box.row + 4, box.col + 2, 26), "Be sure the file is there.");
    EXPECT_EQ(screen.Colours(box.row + 4, box.col + 2), (TextColours{7, 0}));
    EXPECT_EQ(screen.Text(box.row + 6, box.col + 12, 6), "  OK  ");
    EXPECT_EQ(screen.Glyph(box.row + 7, box.col), U'└');
    // Around it, the desktop's fill.
    EXPECT_EQ(screen.Glyph(0, 0), U'▒');
    EXPECT_EQ(screen.Colours(0, 0), (TextColours{1, 7}));
    EXPECT_EQ(screen.Glyph(box.row, box.col - 1), U'▒');
    checked = true;
    screen.PushKeys({'\n'});
  }});
  screen.desktop().ShowMessageBox("NOT FOUND", "OOPS! Couldn't find A.LOG\r\n\r\nBe sure the file is there.\r\n");
  EXPECT_TRUE(checked);
  EXPECT_TRUE(screen.script_done());
  EXPECT_EQ(screen.desktop().open_box(), nullptr);
  EXPECT_EQ(screen.Glyph(12, 40), U'▒');  // gone from the screen
}

TEST(MessageBox, ALineWiderThanTheScreenWrapsInABoxOfTheFullWidth) {
  test::VirtualScreen screen;
  bool checked = false;
  screen.Script({[&] {
    // 71 + " capture file." is wider than the 76 columns inside: the line
    // breaks before "capture"; 10 rows in all, from row 7.
    EXPECT_EQ(screen.Find("FILE NOT FOUND"), std::make_pair(7, 33));
    EXPECT_EQ(screen.Text(9, 0, 80),
              "│ OOPS! Couldn't find /HOME/PILOT/SKYVANE/CAPTURES/SESSION-2026-12-22.LOG      │");
    EXPECT_EQ(screen.Text(10, 0, 17), "│ capture file.  ");
    EXPECT_EQ(screen.Text(12, 2, 51), "Be sure the capture file is in the proper directory");
    EXPECT_EQ(screen.Glyph(10, 79), U'│');
    EXPECT_EQ(screen.Text(15, 37, 6), "  OK  ");
    EXPECT_EQ(screen.Glyph(16, 0), U'└');
    EXPECT_EQ(screen.Glyph(16, 79), U'┘');
    checked = true;
    screen.PushKeys({'\n'});
  }});
  screen.desktop().ShowMessageBox("FILE NOT FOUND",
                                  "OOPS! Couldn't find /HOME/PILOT/SKYVANE/CAPTURES/SESSION-2026-12-22.LOG capture "
                                  "file.\r\n\r\nBe sure the capture file is in the proper directory\r\nand that you "
                                  "have spelled the name correctly.\r\n");
  EXPECT_TRUE(checked);
}

TEST(MessageBox, OnANarrowScreenTheTitleWrapsAndALongWordBreaksInside) {
  test::VirtualScreen screen(25, 30);
  const MessageBox box("Skyvane MET Converter - USAGE",
                       "Couldn't find /HOME/PILOT/SKYVANE/CAPTURES/SESSION-2026-12-22.LOG\r\n");
  const MessageBox::Layout layout = box.LayOut(25, 30);
  EXPECT_EQ(layout.placement, (Rect{8, 0, 9, 30}));
  EXPECT_EQ(layout.ok, (Rect{7, 12, 1, 6}));
  box.Draw(Canvas(screen.session()), screen.desktop().appearance());
  EXPECT_EQ(screen.Text(8, 3, 23), "Skyvane MET Converter -");
  EXPECT_EQ(screen.Text(9, 12, 5), "USAGE");
  EXPECT_EQ(screen.Text(11, 0, 30), "│ Couldn't find              │");
  EXPECT_EQ(screen.Text(12, 0, 30), "│ /HOME/PILOT/SKYVANE/CAPTUR │");
  EXPECT_EQ(screen.Text(13, 0, 30), "│ ES/SESSION-2026-12-22.LOG  │");
  EXPECT_EQ(screen.Text(15, 12, 6), "  OK  ");
}

struct Dismissal {
  const char* what;
  std::vector<int> keys;
  friend void PrintTo(const Dismissal& d, std::ostream* out) { *out << d.what; }
};

class MessageBoxDismissal : public testing::TestWithParam<Dismissal> {};

TEST_P(MessageBoxDismissal, ClosesAtOnce) {
  test::VirtualScreen screen;
  screen.Script({[&] { screen.PushKeys(GetParam().keys); }, [&] { ADD_FAILURE() << "still open"; }});
  screen.desktop().ShowMessageBox("T", "text\r\n");
  EXPECT_EQ(screen.waits(), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, MessageBoxDismissal,
                         testing::Values(Dismissal{"Enter", {'\n'}}, Dismissal{"Return", {'\r'}},
                                         Dismissal{"Space", {' '}}, Dismissal{"Esc", {27}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(MessageBox, SwallowsEveryOtherKeyAltLettersIncluded) {
  test::VirtualScreen screen;
  // Seven events: Alt+C, x, o, Tab, Alt+X, Down, Left; each one is read after a wait.
  std::vector<std::function<void()>> steps = {
      [&] { screen.PushKeys({27, 'c', 'x', 'o', '\t', 27, 'x', test::KeyDown(), test::KeyLeft()}); }};
  for (int i = 0; i < 6; ++i) steps.push_back([] {});
  steps.push_back([&] {
    EXPECT_NE(screen.desktop().open_box(), nullptr);
    EXPECT_NE(screen.Find("  OK  ").first, -1);
    screen.PushKeys({' '});
  });
  screen.Script(steps);
  screen.desktop().ShowMessageBox("T", "text\r\n");
  EXPECT_TRUE(screen.script_done());
  EXPECT_EQ(screen.waits(), 8);
}

TEST(MessageBox, AClickOnOkClosesItAClickBesideItDoesNot) {
  test::VirtualScreen screen;
  const MessageBox::Layout layout = MessageBox("T", "text\r\n").LayOut(25, 80);
  const Rect box = layout.placement;
  const Rect ok = layout.ok;
  screen.Script({
      [&] { screen.PushMouse(box.row + 2, box.col + 2, test::MouseClick()); },
      [&] { screen.PushMouse(box.row + ok.row, box.col + ok.col + ok.cols, test::MouseClick()); },
      [&] { screen.PushMouse(box.row + ok.row, box.col + ok.col, test::MouseClick()); },
  });
  screen.desktop().ShowMessageBox("T", "text\r\n");
  EXPECT_TRUE(screen.script_done());
  EXPECT_EQ(screen.waits(), 3);
}

TEST(MessageBox, ClosesWhenInputEnds) {
  test::VirtualScreen screen;
  screen.desktop().ShowMessageBox("T", "text\r\n");  // no script: the terminal has nothing more to give
  EXPECT_TRUE(screen.session().input_ended());
}

}  // namespace
}  // namespace xav::forms
