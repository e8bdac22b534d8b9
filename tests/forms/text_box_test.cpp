#include "platform/forms/text_box.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/forms/virtual_screen.h"

namespace xav::forms {
namespace {

// 5 rows and 12 columns: 3 rows of 10 characters inside the frame.
TextBox SmallBox() { return TextBox({0, 0, 5, 12}, {15, 0}); }

std::string Lines(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// The rows inside the frame as drawn at the screen's top left.
std::string Shown(test::VirtualScreen& screen, const TextBox& box, int row) {
  box.Draw(Canvas(screen.session()).Part(box.bounds()), false);
  return screen.Text(1 + row, 1, box.text_width());
}

TEST(TextBox, LinesEndAtCrLfEvenWhenTheyArriveInPieces) {
  test::VirtualScreen screen;
  TextBox box = SmallBox();
  box.Clear();
  box.Append("one\r");
  box.Append("\ntwo");
  box.Append("\r\nthree");
  EXPECT_EQ(box.text(), "one\r\ntwo\r\nthree");
  EXPECT_EQ(box.total_rows(), 3);
  EXPECT_EQ(Shown(screen, box, 0), "one       ");
  EXPECT_EQ(Shown(screen, box, 1), "two       ");
  EXPECT_EQ(Shown(screen, box, 2), "three     ");
}

TEST(TextBox, TheViewFollowsTheCaretToTheEnd) {
  test::VirtualScreen screen;
  TextBox box = SmallBox();
  box.Clear();
  box.Append(Lines(1, 6));  // six lines and the empty line where the caret stands
  EXPECT_EQ(box.total_rows(), 7);
  EXPECT_EQ(box.top_row(), 4);
  EXPECT_EQ(Shown(screen, box, 0), "line 5    ");
  EXPECT_EQ(Shown(screen, box, 1), "line 6    ");
  EXPECT_EQ(Shown(screen, box, 2), "          ");
  // Scrolled back by the user, the next append brings the end into view again.
  box.ScrollTo(0);
  box.Append("more");
  EXPECT_EQ(box.top_row(), 4);
  EXPECT_EQ(Shown(screen, box, 2), "more      ");
}

TEST(TextBox, ALongLineGoesOnInTheNextRow) {
  test::VirtualScreen screen;
  TextBox box = SmallBox();
  box.Clear();
  box.Append("0123456789abcdefghijKLM\r\nnext");
  EXPECT_EQ(box.total_rows(), 4);
  box.ScrollTo(0);
  EXPECT_EQ(Shown(screen, box, 0), "0123456789");
  EXPECT_EQ(Shown(screen, box, 1), "abcdefghij");
  EXPECT_EQ(Shown(screen, box, 2), "KLM       ");
  box.ScrollTo(1);
  EXPECT_EQ(Shown(screen, box, 2), "next      ");
}

TEST(TextBox, KeepTailCutsToTheLastBytesAndShowsTheEnd) {
  test::VirtualScreen screen;
  TextBox box({0, 0, 17, 60}, {15, 0});
  box.Clear();
  std::string text = Lines(1, 500);
  text.resize(4080);
  text += std::string(17, 'x');  // 4097 in all, ending in a line without its end
  box.Append(text);
  box.KeepTail(2048);
  EXPECT_EQ(box.size(), 2048u);
  EXPECT_EQ(box.text(), text.substr(4097 - 2048));
  EXPECT_EQ(box.top_row(), box.total_rows() - box.visible_rows());
  box.KeepTail(4096);  // already shorter: nothing changes
  EXPECT_EQ(box.size(), 2048u);
  // Cut in the middle of a line: its tail is the first row.
  box.KeepTail(9);
  EXPECT_EQ(box.text(), text.substr(4097 - 9));
  EXPECT_EQ(box.total_rows(), 1);
}

TEST(TextBox, ScrollsByKeysAndWheelWithinTheText) {
  TextBox box = SmallBox();
  box.Clear();
  box.Append(Lines(1, 20));  // 21 rows, 3 in view: the top runs from 0 to 18
  auto key = [&box](Key k) {
    InputEvent event;
    event.kind = InputEvent::Kind::kKey;
    event.key = k;
    EXPECT_TRUE(box.OnKey(event));
    return box.top_row();
  };
  auto wheel = [&box](MouseAction action) {
    box.OnMouse({0, 0, action});
    return box.top_row();
  };
  EXPECT_EQ(key(Key::kHome), 0);
  EXPECT_EQ(key(Key::kUp), 0);
  EXPECT_EQ(key(Key::kDown), 1);
  EXPECT_EQ(key(Key::kPageDown), 3);  // a page keeps one row of the last
  EXPECT_EQ(wheel(MouseAction::kWheelDown), 6);
  EXPECT_EQ(wheel(MouseAction::kWheelUp), 3);
  EXPECT_EQ(key(Key::kPageUp), 1);
  EXPECT_EQ(key(Key::kEnd), 18);
  EXPECT_EQ(key(Key::kDown), 18);
  EXPECT_EQ(wheel(MouseAction::kWheelDown), 18);
}

TEST(TextBox, HoldsMoreThanAMebibyteAndDrawsItsEnd) {
  test::VirtualScreen screen;
  TextBox box({0, 0, 17, 60}, {15, 0});
  box.Clear();
  const std::string chunk = Lines(1, 1000);
  std::size_t appended = 0;
  while (appended < 2u * 1024 * 1024) {
    box.Append(chunk);
    appended += chunk.size();
  }
  box.Append("the end");
  EXPECT_EQ(box.size(), appended + 7);
  EXPECT_EQ(box.total_rows(), static_cast<long>(appended / chunk.size() * 1000 + 1));
  EXPECT_EQ(Shown(screen, box, 14), "the end" + std::string(51, ' '));
  EXPECT_EQ(Shown(screen, box, 13), "line 1000" + std::string(49, ' '));
}

}  // namespace
}  // namespace xav::forms
