// The byte searches against a plain loop: every length from none to past
// a few blocks, the byte sought at every position or nowhere, with a
// neighbour of it beside.
#include "text/byte_search.h"

#include <gtest/gtest.h>

#include <string>

namespace xav {
namespace {

TEST(ByteSearch, FindsWhatAPlainLoopFinds) {
  for (std::size_t length = 0; length <= 140; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {  // at == length: nowhere
      std::string text(length, 'a');
      if (at < length) text[at] = '%';
      if (at + 1 < length) text[at + 1] = '\r';  // a second target after the first
      const std::string_view view = text;
      EXPECT_EQ(HoldsByte(view, '%'), at < length) << length << " " << at;
      EXPECT_EQ(HoldsByte(view, '$'), false) << length;
      const char* found = FindAnyOf(text.data(), text.data() + length, '\n', '%', '\r');
      EXPECT_EQ(found - text.data(), static_cast<std::ptrdiff_t>(at)) << length << " " << at;
    }
  }
}

TEST(ByteSearch, MaskMarksEveryByteSought) {
  std::string block(64, 'x');
  for (const std::size_t at : {0, 1, 15, 16, 31, 32, 47, 48, 62, 63}) block[at] = at % 2 ? '\n' : '\r';
  block[40] = '\x1a';
  std::uint64_t expected = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    if (block[i] != 'x') expected |= std::uint64_t{1} << i;
  }
  EXPECT_EQ(MaskOfAnyOf64(block.data(), '\n', '\r', '\x1a'), expected);
  EXPECT_EQ(MaskOfAnyOf64(block.data(), 'y', 'z', 'w'), 0u);
}

}  // namespace
}  // namespace xav
