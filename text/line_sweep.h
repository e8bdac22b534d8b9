#pragma once
// Lines found sixty-four bytes at a time. In the common block of a
// capture, or of any DOS text file, every line ends with LF or CR LF: each
// CR stands right before an LF (of the same block, or as the block's last
// byte before the first of the next), and no Ctrl-Z is there. Its lines
// are then the stretches between the LFs, less the CR before one, which two
// masks of the block give at once. Blocks of any other kind (a lone CR, a
// Ctrl-Z, which may be the end of the file) are for the caller to take
// apart by the full rules. The capture
// reader finds its lines this way, and so does the conversion, which looks
// at each line as soon as it is found.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/byte_search.h"

namespace xav {

inline constexpr char kDosEndOfFile = '\x1a';

// The lines that end in the blocks from block on, for as long as a block
// begins before blocks_end, lies whole before end and is common: each goes
// to visit, without its line end, in order. (A CR LF across two blocks
// counts as ending in the first when the LF lies before end.) line is where the next line
// begins: at block, or past it when the LF of a CR LF that ended the line
// before opens the block. Afterwards line is where the line after the last
// one found begins, and block the first block not taken: one that is not
// common, or one that would begin at blocks_end or not lie whole.
template <class Path, class Visit>
[[gnu::always_inline]] inline void SweepCommonBlocks(const char*& block, const char*& line, const char* blocks_end,
                                                     const char* end, Visit&& visit) {
  for (; block < blocks_end && end - block >= 64; block += 64) {
    const Masks64 masks = Path::MasksOf64(block, '\n', '\r', kDosEndOfFile);
    // Without the LF of a CR LF that ended the block before.
    std::uint64_t lf = masks.a & ~std::uint64_t{line > block};
    if (masks.holds_c) return;
    // A CR LF across two blocks (one line in twenty-odd ends at a block's
    // last byte): its line ends in this block, the next begins after the LF.
    bool cr_lf_across = false;
    if (const std::uint64_t lone_cr = masks.b & ~(lf >> 1); lone_cr != 0) {
      if (lone_cr != std::uint64_t{1} << 63 || end - block <= 64 || block[64] != '\n') return;
      cr_lf_across = true;
    }
    const std::uint64_t cr_before = masks.b << 1;  // bit i: a CR stands before byte i
    for (; lf != 0; lf &= lf - 1) {
      const int at = std::countr_zero(lf);
      const char* stop = block + at;
      visit(std::string_view(line, static_cast<std::size_t>(stop - line) - ((cr_before >> at) & 1)));
      line = stop + 1;
    }
    if (cr_lf_across) {
      visit(std::string_view(line, static_cast<std::size_t>(block + 63 - line)));
      line = block + 65;
    }
  }
}

}  // namespace xav
