// The byte searches of each path against a plain loop: every length from
// none to past a few blocks, the byte sought at every position or nowhere,
// with a neighbour of it beside.
#include "text/byte_search.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace xav {
namespace {

// Each path this processor runs.
template <class Path>
class ByteSearch : public ::testing::Test {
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
TYPED_TEST_SUITE(ByteSearch, Paths);

TYPED_TEST(ByteSearch, FindsWhatAPlainLoopFinds) {
  using Path = TypeParam;
  for (std::size_t length = 0; length <= 140; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {  // at == length: nowhere
      std::string text(length, 'a');
      if (at < length) text[at] = '%';
      if (at + 1 < length) text[at + 1] = '\r';  // a second target after the first
      const std::string_view view = text;
      EXPECT_EQ(Path::HoldsByte(view, '%'), at < length) << length << " " << at;
      EXPECT_EQ(Path::HoldsByte(view, '$'), false) << length;
      const char* found = vectors::FindAnyOf<Path>(text.data(), text.data() + length, '\n', '%', '\r');
      EXPECT_EQ(found - text.data(), static_cast<std::ptrdiff_t>(at)) << length << " " << at;
    }
  }
}

TYPED_TEST(ByteSearch, MasksMarkEveryByteSought) {
  using Path = TypeParam;
  std::string block(64, 'x');
  for (const std::size_t at : {0, 1, 15, 16, 31, 32, 47, 48, 62, 63}) block[at] = at % 2 ? '\n' : '\r';
  std::uint64_t lf = 0;
  std::uint64_t cr = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    if (block[i] == '\n') lf |= std::uint64_t{1} << i;
    if (block[i] == '\r') cr |= std::uint64_t{1} << i;
  }
  for (const std::size_t z : {0, 15, 40, 63}) {  // no Ctrl-Z, then one in each quarter
    std::string with_z = block;
    if (z != 0) with_z[z] = '\x1a';
    const std::uint64_t z_bit = z != 0 ? std::uint64_t{1} << z : 0;
    const std::uint64_t lf_left = lf & ~z_bit;
    const std::uint64_t cr_left = cr & ~z_bit;
    EXPECT_EQ(Path::MaskOfAnyOf64(with_z.data(), '\n', '\r', '\x1a'), lf_left | cr_left | z_bit) << z;
    const Masks64 masks = Path::MasksOf64(with_z.data(), '\n', '\r', '\x1a');
    EXPECT_EQ(masks.a, lf_left) << z;
    EXPECT_EQ(masks.b, cr_left) << z;
    EXPECT_EQ(masks.holds_c, z != 0) << z;
  }
  EXPECT_EQ(Path::MaskOfAnyOf64(block.data(), 'y', 'z', 'w'), 0u);
  // Bytes above 127 are bytes like any other.
  const std::string high(64, '\xe9');
  EXPECT_EQ(Path::MaskOfAnyOf64(high.data(), '\xe9', 'a', 'b'), ~std::uint64_t{0});
  EXPECT_TRUE(Path::HoldsByte(high, '\xe9'));
}

}  // namespace
}  // namespace xav
