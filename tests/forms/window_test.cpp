#include "platform/forms/form_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/command_button.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"
#include "tests/forms/virtual_screen.h"

namespace xav::forms {
namespace {

// A window with a text box, two buttons and a label (which takes no focus).
struct TestWindow {
  explicit TestWindow(test::VirtualScreen& screen) : window(screen.desktop(), "TEST WINDOW", {7, 0}) {
    for (Control* control : std::initializer_list<Control*>{&text, &first, &label, &second}) window.Add(*control);
    first.SetOnClick([this] { clicks.push_back("first"); });
    second.SetOnClick([this] { clicks.push_back("second"); });
  }
  Window window;
  TextBox text{{0, 0, 10, 40}, {15, 0}, "some text"};
  CommandButton first{{20, 0, 3, 12}, {7, 0}, "&First"};
  Label label{{12, 0, 1, 10}, {7, 0}, "A label"};
  CommandButton second{{20, 20, 3, 12}, {7, 0}, "Sec&ond"};
  std::vector<std::string> clicks;
};

TEST(Window, TabAndShiftTabGoRoundTheTabOrder) {
  test::VirtualScreen screen;
  TestWindow w(screen);
  std::vector<const Control*> seen;
  auto note = [&] { seen.push_back(w.window.focused()); };
  screen.Script({[&] { note(); screen.PushKeys({'\t'}); }, [&] { note(); screen.PushKeys({'\t'}); },
                 [&] { note(); screen.PushKeys({'\t'}); }, [&] { note(); screen.PushKeys({test::KeyBackTab()}); },
                 [&] { note(); screen.PushKeys({test::KeyBackTab()}); }, [&] { note(); }});
  w.window.Show();
  w.window.Run();
  EXPECT_EQ(seen, (std::vector<const Control*>{&w.text, &w.first, &w.second, &w.text, &w.second, &w.first}));
}

TEST(Window, FocusIsShownByADoubleFrame) {
  test::VirtualScreen screen;
  TestWindow w(screen);
  w.window.Show();
  EXPECT_EQ(screen.Glyph(1, 1), U'╔');  // the text box: client (0, 0) is screen (1, 1)
  EXPECT_EQ(screen.Glyph(21, 1), U'┌');
  w.window.Focus(w.first);
  EXPECT_EQ(screen.Glyph(1, 1), U'┌');
  EXPECT_EQ(screen.Glyph(21, 1), U'╔');
}

struct AccessCase {
  const char* what;
  bool focus_on_button;
  std::vector<int> keys;
  std::vector<std::string> clicks;
  friend void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.what; }
};

class WindowAccessKeys : public testing::TestWithParam<AccessCase> {};

TEST_P(WindowAccessKeys, PressTheButtonOfTheirLetter) {
  test::VirtualScreen screen;
  TestWindow w(screen);
  screen.Script({[&] { screen.PushKeys(GetParam().keys); }, [] {}, [] {}});
  w.window.Show();
  if (GetParam().focus_on_button) w.window.Focus(w.second);
  w.window.Run();
  EXPECT_EQ(w.clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowAccessKeys,
    testing::Values(AccessCase{"AltFromTheTextBox", false, {27, 'f'}, {"first"}},
                    AccessCase{"AltInCapitals", false, {27, 'O'}, {"second"}},
                    AccessCase{"PlainLetterInTheTextBoxIsNoKey", false, {'f', 'o'}, {}},
                    AccessCase{"PlainLetterOnAButton", true, {'f'}, {"first"}},
                    AccessCase{"EnterAndSpaceOnAButton", true, {'\n', ' '}, {"second", "second"}},
                    AccessCase{"LetterWithoutAButton", true, {'z', 27, 'z'}, {}},
                    AccessCase{"LoneEscapeIsNoKey", true, {27}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Window, AnAccessKeyMovesTheFocusToItsButton) {
  test::VirtualScreen screen;
  TestWindow w(screen);
  const Control* focused_in_click = nullptr;
  w.first.SetOnClick([&] { focused_in_click = w.window.focused(); });
  screen.Script({[&] { screen.PushAlt('f'); }});
  w.window.Show();
  w.window.Run();
  EXPECT_EQ(focused_in_click, &w.first);
}

TEST(Window, TheMouseClicksAButtonAndFocusesWhatItHits) {
  test::VirtualScreen screen;
  TestWindow w(screen);
  // Client (r, c) is screen (r + 1, c + 1) in an 80 x 25 terminal.
  screen.Script({[&] { screen.PushMouse(22, 25, test::MouseClick()); },
                 [&] { screen.PushMouse(5, 5, test::MouseClick()); },
                 [&] {
                   EXPECT_EQ(w.window.focused(), &w.text);
                   screen.PushMouse(21, 2, test::MousePress());
                 },
                 [&] { screen.PushMouse(22, 3, test::MouseRelease()); },
                 [&] { screen.PushMouse(21, 22, test::MousePress()); },
                 [&] { screen.PushMouse(10, 60, test::MouseRelease()); },  // let go elsewhere: no click
                 [&] { screen.PushMouse(13, 2, test::MouseClick()); }});  // a label takes nothing
  w.window.Show();
  w.window.Run();
  EXPECT_EQ(w.clicks, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(w.window.focused(), &w.second);
}

TEST(Window, ButtonCaptionHidesItsAmpersandAndUnderlinesTheKey) {
  test::VirtualScreen screen;
  TestWindow w(screen);
  w.window.Show();
  // "First" centred in the 10 cells inside the frame of client (20, 0).
  EXPECT_EQ(screen.Text(22, 1, 12), "│  First   │");
  EXPECT_TRUE(screen.Underlined(22, 4));
  EXPECT_FALSE(screen.Underlined(22, 5));
  w.second.SetCaption("&&Go && &Stop");
  EXPECT_EQ(screen.Text(22, 22, 10), "&Go & Stop");
  EXPECT_TRUE(screen.Underlined(22, 28));
  EXPECT_EQ(w.second.access_key(), 's');
}

TEST(Window, CentredOnTheDesktopOfALargerTerminal) {
  test::VirtualScreen screen(31, 100);
  screen.desktop().SetAppearance({palette::kBlue, palette::kBlue, cp437::kMediumShade});
  TestWindow w(screen);
  w.window.Show();
  const auto [row, col] = screen.Find("TEST WINDOW");
  EXPECT_EQ(row, 3);                      // (31 - 25) / 2
  EXPECT_EQ(col, 10 + (80 - 11) / 2);     // (100 - 80) / 2, then centred in the caption bar
  EXPECT_EQ(screen.Colours(3, 10), (TextColours{1, 15}));
  EXPECT_EQ(screen.Glyph(3, 9), U'▒');
  EXPECT_EQ(screen.Glyph(27, 10), U'└');  // the window's last row
  EXPECT_EQ(screen.Glyph(27, 89), U'┘');
  EXPECT_EQ(screen.Glyph(28, 50), U'▒');
  EXPECT_EQ(screen.Colours(28, 50), (TextColours{1, 7}));
  // A click is taken where the window stands.
  screen.Script({[&] { screen.PushMouse(3 + 22, 10 + 3, test::MouseClick()); }});
  w.window.Run();
  EXPECT_EQ(w.clicks, (std::vector<std::string>{"first"}));
}

TEST(Window, ClippedInASmallerTerminalAndRedrawnWhenItGrows) {
  test::VirtualScreen screen(12, 40);
  TestWindow w(screen);
  screen.Script({[&] {
                   // The window from its top-left corner, as far as the terminal goes.
                   EXPECT_EQ(screen.Text(0, 30, 10), "    TEST W");
                   EXPECT_EQ(screen.Glyph(1, 0), U'│');
                   EXPECT_EQ(screen.Text(1, 1, 3), "╔══");
                   EXPECT_EQ(screen.Text(2, 2, 9), "some text");
                   screen.Resize(25, 80);
                 },
                 [&] {
                   EXPECT_EQ(screen.Find("TEST WINDOW"), std::make_pair(0, 34));
                   EXPECT_EQ(screen.Text(22, 1, 12), "│  First   │");
                   EXPECT_EQ(screen.Glyph(24, 79), U'┘');
                   screen.Resize(5, 10);
                 },
                 [&] { EXPECT_EQ(screen.Glyph(1, 0), U'│'); }});
  w.window.Show();
  w.window.Run();
  EXPECT_TRUE(screen.script_done());
}

TEST(Window, HidingTheFocusedControlMovesTheFocusOn) {
  test::VirtualScreen screen;
  TestWindow w(screen);
  w.window.Show();
  w.window.Focus(w.first);
  w.first.SetVisible(false);
  EXPECT_EQ(w.window.focused(), &w.second);
  EXPECT_EQ(screen.Text(22, 1, 12), std::string(12, ' '));
}

}  // namespace
}  // namespace xav::forms
