/*
 * Checks how a text box stores, wraps, scrolls, trims and draws its text. The tests append text
 * and then compare the row counts, the position of the view and the rows as drawn; Shown draws the
 * box into a fresh grid and cuts out one row inside the frame. Drawing depends on the view, which
 * Append moves to the end of the text, so tests that look at the beginning call ScrollTo first.
 */
#include "platform/forms/text_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/forms/test_screen.h"

namespace xav::forms {
namespace {

// 5 rows and 12 columns: 3 rows of 10 characters inside the frame.
TextBox SmallBox() { return TextBox({0, 0, 5, 12}, {15, 0}); }

// Each line carries its CR LF, so the text ends in an empty line where the caret stands: Lines(1,
// 6) fills 7 rows.
std::string Lines(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// A row inside the frame, as the box draws it into a grid of its size.
std::string Shown(const TextBox& box, int row) {
  CellGrid grid(box.bounds().rows, box.bounds().cols);
  box.Draw(Canvas(grid), false);
  // The row counts from the top of the view, not of the text; the 1 added to row and column steps
  // over the frame.
  return test::TextOf(grid, 1 + row, 1, box.text_width());
}

TEST(TextBox, LinesEndAtCrLfEvenWhenTheyArriveInPieces) {
  TextBox box = SmallBox();
  box.Clear();
  // The CR ends one piece and the LF begins the next. Together they are still one line end, so
  // there are 3 rows.
  box.Append("one\r");
  box.Append("\ntwo");
  box.Append("\r\nthree");
  EXPECT_EQ(box.text(), "one\r\ntwo\r\nthree");
  EXPECT_EQ(box.total_rows(), 3);
  EXPECT_EQ(Shown(box, 0), "one       ");
  EXPECT_EQ(Shown(box, 1), "two       ");
  EXPECT_EQ(Shown(box, 2), "three     ");
}

TEST(TextBox, TheViewFollowsTheCaretToTheEnd) {
  TextBox box = SmallBox();
  box.Clear();
  box.Append(Lines(1, 6));  // six lines and the empty line where the caret stands
  EXPECT_EQ(box.total_rows(), 7);
  // Of the 7 rows 3 are in view, so the last top row is 7 - 3 = 4.
  EXPECT_EQ(box.top_row(), 4);
  EXPECT_EQ(Shown(box, 0), "line 5    ");
  EXPECT_EQ(Shown(box, 1), "line 6    ");
  EXPECT_EQ(Shown(box, 2), "          ");
  // Scrolled back by the user, the next append brings the end into view again.
  box.ScrollTo(0);
  // This fills the empty last row instead of adding one, so the top returns to 4.
  box.Append("more");
  EXPECT_EQ(box.top_row(), 4);
  EXPECT_EQ(Shown(box, 2), "more      ");
}

// The top row runs from 0 to 4 and the track has 3 cells: 4 puts the thumb in the last, 0 in the
// first and 2 in the middle. Focus changes the frame from single to double lines. The same grid is
// drawn on again, so a draw must also overwrite the old frame and thumb.
TEST(TextBox, DrawsItsFrameAndAThumbWhereTheViewStands) {
  TextBox box = SmallBox();
  box.Clear();
  box.Append(Lines(1, 6));
  CellGrid grid(5, 12);
  box.Draw(Canvas(grid), /*focused=*/false);
  EXPECT_EQ(test::RowsOf(grid, {0, 0, 5, 12}), (std::vector<std::string>{
                                                   "┌──────────┐",
                                                   "│line 5    │",
                                                   "│line 6    │",
                                                   "│          █",
                                                   "└──────────┘",
                                               }));
  box.ScrollTo(0);
  box.Draw(Canvas(grid), /*focused=*/true);
  EXPECT_EQ(test::RowsOf(grid, {0, 0, 5, 12}), (std::vector<std::string>{
                                                   "╔══════════╗",
                                                   "║line 1    █",
                                                   "║line 2    ║",
                                                   "║line 3    ║",
                                                   "╚══════════╝",
                                               }));
  EXPECT_EQ(grid.at(1, 1).colours, (TextColours{15, 0}));
  EXPECT_EQ(grid.at(1, 11).colours, (TextColours{15, 0}));
  box.ScrollTo(2);  // half way down: the thumb in the middle of the track
  box.Draw(Canvas(grid), false);
  EXPECT_EQ(test::TextOf(grid, 1, 11, 1) + test::TextOf(grid, 2, 11, 1) + test::TextOf(grid, 3, 11, 1), "│█│");
}

// With no blank to break at, the 23 characters are cut into 10, 10 and 3; "next" makes the fourth
// row, one more than the view can show.
TEST(TextBox, ALongLineGoesOnInTheNextRow) {
  TextBox box = SmallBox();
  box.Clear();
  box.Append("0123456789abcdefghijKLM\r\nnext");
  EXPECT_EQ(box.total_rows(), 4);
  box.ScrollTo(0);
  EXPECT_EQ(Shown(box, 0), "0123456789");
  EXPECT_EQ(Shown(box, 1), "abcdefghij");
  EXPECT_EQ(Shown(box, 2), "KLM       ");
  box.ScrollTo(1);
  EXPECT_EQ(Shown(box, 2), "next      ");
}

// The rows of the text from the top, as drawn, without their trailing blanks.
std::vector<std::string> RowsFromTop(TextBox& box) {
  box.ScrollTo(0);
  std::vector<std::string> rows;
  // Stops at the rows in view, 15 for a box 17 high, so a longer text would come back cut short.
  for (long row = 0; row < std::min<long>(box.total_rows(), box.visible_rows()); ++row) {
    std::string shown = Shown(box, static_cast<int>(row));
    // For a blank row find_last_not_of gives npos, and adding 1 wraps to 0, so the whole row is
    // erased and an empty string remains.
    shown.erase(shown.find_last_not_of(' ') + 1);
    rows.push_back(shown);
  }
  return rows;
}

struct WrapCase {
  const char* what;
  std::string line;
  std::vector<std::string> rows;
  friend void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.what; }
};

class TextBoxWrap : public testing::TestWithParam<WrapCase> {};

// The window's text box: 60 columns, 58 inside the frame.
TEST_P(TextBoxWrap, BreaksAfterTheLastWordThatFits) {
  TextBox box({0, 0, 17, 60}, {15, 0});
  box.Clear();
  box.Append(GetParam().line + "\r\n");
  std::vector<std::string> expected = GetParam().rows;
  expected.push_back("");  // the caret's empty line
  EXPECT_EQ(RowsFromTop(box), expected);
}

const std::string k50 = "SA FOR THE FOLLOWING STATIONS WAS REQUESTED AT 14:";  // 50 wide

// The edge is at 58 columns. k50 and "35" take 52, so a station list of 19 after a blank moves
// down; " TSB10" ends at 56 and stays, while " OVHD" would end at 61. "35 ABCDE" ends at exactly
// 58, and the blanks after it belong to neither row. A word longer than a row is cut at the edge,
// and breaking at the leading spaces would only leave a blank row above it.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextBoxWrap,
    testing::Values(
        WrapCase{"ShortLineAsItIs", "KDCA 221435Z 28012KT", {"KDCA 221435Z 28012KT"}},
        WrapCase{"WordAcrossTheEdgeMovesDown", k50 + "35 DCA,BOS,MSP,ORD,ATL", {k50 + "35", "DCA,BOS,MSP,ORD,ATL"}},
        WrapCase{"CloudGroupStaysWhole", k50 + " TSB10 OVHD", {k50 + " TSB10", "OVHD"}},
        WrapCase{"WordEndingAtTheEdge", k50 + "35 ABCDE SKC", {k50 + "35 ABCDE", "SKC"}},
        WrapCase{"SpacesAtTheBreakShowNowhere", k50 + "35 ABCDE     SKC", {k50 + "35 ABCDE", "SKC"}},
        WrapCase{"HyphenRuleBreaksAtTheEdge", std::string(59, '-'), {std::string(58, '-'), "-"}},
        WrapCase{
            "LongWordAfterAShortOne", "AB " + std::string(70, 'X'), {"AB", std::string(58, 'X'), std::string(12, 'X')}},
        WrapCase{"LeadingSpacesAreNoBreak",
                 "    " + std::string(60, 'X'),
                 {"    " + std::string(54, 'X'), std::string(6, 'X')}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(TextBox, TextAppendedInPiecesIsLaidOutAsIfWhole) {
  const std::string text = "ONE TWO THREE FOUR FIVE SIX\rSEVEN\r\nEIGHT NINE TEN ELEVEN TWELVE\r\n\r\nX";
  TextBox whole = SmallBox();
  whole.Clear();
  whole.Append(text);
  TextBox pieces = SmallBox();
  pieces.Clear();
  // One byte at a time splits each word and each CR LF pair, so a row laid out early has to be
  // wrapped again when its last word grows past the edge.
  for (const char c : text) pieces.Append(std::string(1, c));
  // Compared first because the loop below goes by the count of the whole text and would not notice
  // extra rows in the other box.
  EXPECT_EQ(pieces.total_rows(), whole.total_rows());
  for (long top = 0; top < whole.total_rows(); ++top) {
    whole.ScrollTo(top);
    pieces.ScrollTo(top);
    EXPECT_EQ(Shown(pieces, 0), Shown(whole, 0)) << "row " << top;
  }
}

TEST(TextBox, KeepTailCutsToTheLastBytesAndShowsTheEnd) {
  TextBox box({0, 0, 17, 60}, {15, 0});
  box.Clear();
  std::string text = Lines(1, 500);
  text.resize(4080);
  text += std::string(17, 'x');  // 4097 in all, ending in a line without its end
  box.Append(text);
  box.KeepTail(2048);
  EXPECT_EQ(box.size(), 2048u);
  // The size counts bytes, CR and LF included, and the cut falls wherever the count says, not at
  // the start of a line.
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
    // The key counts as handled even when the view cannot move, as with Up at the top.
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
  // A page is 3 - 1 = 2 rows, from 1 to 3, while a step of the wheel is 3 rows, from 3 to 6.
  EXPECT_EQ(key(Key::kPageDown), 3);  // a page keeps one row of the last
  EXPECT_EQ(wheel(MouseAction::kWheelDown), 6);
  EXPECT_EQ(wheel(MouseAction::kWheelUp), 3);
  EXPECT_EQ(key(Key::kPageUp), 1);
  EXPECT_EQ(key(Key::kEnd), 18);
  EXPECT_EQ(key(Key::kDown), 18);
  EXPECT_EQ(wheel(MouseAction::kWheelDown), 18);
}

TEST(TextBox, HoldsMoreThanAMebibyteAndDrawsItsEnd) {
  TextBox box({0, 0, 17, 60}, {15, 0});
  box.Clear();
  const std::string chunk = Lines(1, 1000);
  std::size_t appended = 0;
  // A chunk has 9893 bytes, so the loop stops after 212 of them, at 2097316 bytes.
  while (appended < 2u * 1024 * 1024) {
    box.Append(chunk);
    appended += chunk.size();
  }
  box.Append("the end");
  EXPECT_EQ(box.size(), appended + 7);
  // The division comes first and is exact, as only whole chunks were added: 212 * 1000 lines, and
  // 1 for the row of "the end".
  EXPECT_EQ(box.total_rows(), static_cast<long>(appended / chunk.size() * 1000 + 1));
  // Row 14 is the last of the 15 in view, and 7 + 51 blanks fill the 58 columns.
  EXPECT_EQ(Shown(box, 14), "the end" + std::string(51, ' '));
  EXPECT_EQ(Shown(box, 13), "line 1000" + std::string(49, ' '));
}

}  // namespace
}  // namespace xav::forms
