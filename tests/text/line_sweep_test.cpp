// The sweep of common blocks, for each path of the byte searches, against
// the line rules: the lines it finds are the first lines of the text as
// the rules cut it, it stops only after a line end, and in text whose
// lines all end with LF or CR LF it stops only near the end.
#include "text/line_sweep.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace xav {
namespace {

using Lines = std::vector<std::string>;

// Lines end at CR LF, a lone CR or a lone LF (the text holds no Ctrl-Z
// where this is asked).
Lines ByTheRules(std::string_view bytes) {
  Lines lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      line += bytes[i];
      continue;
    }
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Each path this processor runs.
template <class Path>
class LineSweep : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(XAV_X86_VECTORS)
    if (std::is_same_v<Path, vectors::Avx2> && !Runs(VectorPath::kAvx2)) GTEST_SKIP() << "no AVX2 here";
#endif
  }
};

#if defined(XAV_X86_VECTORS)
using Paths = ::testing::Types<vectors::Portable, vectors::Sse2, vectors::Avx2>;
#else
using Paths = ::testing::Types<vectors::Portable>;
#endif
TYPED_TEST_SUITE(LineSweep, Paths);

TYPED_TEST(LineSweep, FindsTheFirstLinesByTheRules) {
  std::mt19937 random(64);
  for (int text_number = 0; text_number < 3000; ++text_number) {
    // Some texts of the common kind only, the others with lone CRs and
    // Ctrl-Z now and then; short lines, so that line ends fall at every
    // place of a block.
    const bool common = text_number % 2 == 0;
    std::string text;
    const std::size_t size = random() % 700;
    while (text.size() < size) {
      text.append(random() % 40, static_cast<char>('a' + random() % 26));
      const std::string_view common_ends[] = {"\r\n", "\n"};
      const std::string_view other_ends[] = {"\r\n", "\n", "\r", "\r\r", "\x1a", "\n\r"};
      text += common ? common_ends[random() % 2] : other_ends[random() % 6];
    }
    const char* block = text.data();
    const char* line = block;
    const char* const end = text.data() + text.size();
    Lines found;
    SweepCommonBlocks<TypeParam>(block, line, end, end, [&](std::string_view one) { found.emplace_back(one); });
    const auto taken = static_cast<std::size_t>(line - text.data());
    SCOPED_TRACE(::testing::PrintToString(text));
    ASSERT_TRUE(taken == 0 || text[taken - 1] == '\n') << taken;
    EXPECT_EQ(found, ByTheRules(std::string_view(text).substr(0, taken)));
    EXPECT_LE(block, end);
    if (common) {
      // It stops at the first block that does not lie whole before the end.
      EXPECT_LT(end - block, 64);
    }
  }
}

// The sweep begins where the caller is: past the first byte of the first
// block when the LF of a CR LF before it opens the block.
TYPED_TEST(LineSweep, BeginsAfterTheLfOfACrLfBeforeTheBlock) {
  const std::string text = "\r\nA\r\n" + std::string(70, 'x') + "\n";
  const char* block = text.data() + 1;  // the LF
  const char* line = text.data() + 2;
  Lines found;
  SweepCommonBlocks<TypeParam>(block, line, text.data() + text.size(), text.data() + text.size(),
                               [&](std::string_view one) { found.emplace_back(one); });
  EXPECT_EQ(found, (Lines{"A"}));
}

}  // namespace
}  // namespace xav
