// Every byte of shown text is one cell with its code-page-437 glyph, so
// control bytes can neither move the cursor nor start a sequence.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/canvas.h"
#include "tests/forms/virtual_screen.h"

namespace xav::forms {
namespace {

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(Cp437Drawing, EveryByteTakesOneCellWithAPrintableGlyph) {
  test::VirtualScreen screen;
  const Canvas canvas(screen.session());
  const std::string bytes = AllBytes();
  for (int row = 0; row < 8; ++row) canvas.Text(row, 0, std::string_view(bytes).substr(row * 32, 32), {1, 15});
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 32; ++col) {
      const char32_t glyph = screen.Glyph(row, col);
      EXPECT_TRUE(glyph >= 32 && glyph != 127 && !(glyph >= 0x80 && glyph < 0xA0))
          << "byte " << row * 32 + col << " drew U+" << std::hex << static_cast<unsigned>(glyph);
      EXPECT_EQ(screen.Colours(row, col), (TextColours{1, 15}));
    }
    EXPECT_EQ(screen.Glyph(row, 32), U' ') << "nothing spills past the 32 cells of row " << row;
  }
}

TEST(Cp437Drawing, ControlBytesShowTheirPcGlyphs) {
  test::VirtualScreen screen;
  const Canvas canvas(screen.session());
  // Backspace, tab, LF, CR, ESC [ 2 J, DEL, the medium shade and a box corner.
  canvas.Text(3, 5, "A\bB\tC\nD\rE\x1b[2J\x7f\xb1\xda\x82", {7, 0});
  EXPECT_EQ(screen.Text(3, 5, 17), "A◘B○C◙D♪E←[2J⌂▒┌é");
  EXPECT_EQ(screen.Text(3, 22, 2), "  ");
}

TEST(Cp437Drawing, WithoutUnicodeLineDrawingAndAsciiStandIn) {
  test::VirtualScreen screen(25, 80, {.locale = "C"});
  ASSERT_FALSE(screen.session().unicode());
  const Canvas canvas(screen.session());
  canvas.Text(0, 0, "\xb1\xc4\xda\x01\x82!", {7, 0});
  // The shade and the lines come from the terminal's alternate set.
  for (int col = 0; col < 3; ++col) EXPECT_TRUE(screen.AlternateCharset(0, col)) << col;
  EXPECT_EQ(screen.Text(0, 0, 3), "aql");
  EXPECT_FALSE(screen.AlternateCharset(0, 4));
  EXPECT_EQ(screen.Text(0, 3, 3), "oe!");
}

}  // namespace
}  // namespace xav::forms
