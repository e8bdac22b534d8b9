#pragma once
// Looking for bytes many at a time: the capture reader finds every line end
// this way and the pre-decoder the identifier message, and a capture can
// run to gigabytes. Sixteen bytes go at once where the processor has the
// vector instructions for it, eight at once in a machine word otherwise;
// either way nothing outside the given bytes is read, and the answer is
// that of a plain loop.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xav {

// Bit i (from the lowest) is set when p[i] is a, b or c, for the sixty-four
// bytes from p, which must all be readable.
inline std::uint64_t MaskOfAnyOf64(const char* p, char a, char b, char c) {
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  const __m128i vc = _mm_set1_epi8(c);
  std::uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
    mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << (16 * i);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) {
    if (p[i] == a || p[i] == b || p[i] == c) mask |= std::uint64_t{1} << i;
  }
  return mask;
#endif
}

// For the sixty-four bytes from p, which must all be readable: bit i of a
// is set when p[i] is the byte a, bit i of b when it is b, and holds_c
// tells whether any of them is c.
struct Masks64 {
  std::uint64_t a;
  std::uint64_t b;
  bool holds_c;
};

inline Masks64 MasksOf64(const char* p, char a, char b, char c) {
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  const __m128i vc = _mm_set1_epi8(c);
  Masks64 masks{0, 0, false};
  __m128i any_c = _mm_setzero_si128();
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    masks.a |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, va)))) << (16 * i);
    masks.b |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vb)))) << (16 * i);
    any_c = _mm_or_si128(any_c, _mm_cmpeq_epi8(v, vc));
  }
  masks.holds_c = _mm_movemask_epi8(any_c) != 0;
  return masks;
#else
  Masks64 masks{0, 0, false};
  for (int i = 0; i < 64; ++i) {
    if (p[i] == a) masks.a |= std::uint64_t{1} << i;
    if (p[i] == b) masks.b |= std::uint64_t{1} << i;
    if (p[i] == c) masks.holds_c = true;
  }
  return masks;
#endif
}

// The first byte of [begin, end) that is a, b or c; end when there is none.
inline const char* FindAnyOf(const char* begin, const char* end, char a, char b, char c) {
  const char* p = begin;
  for (; end - p >= 64; p += 64) {
    if (const std::uint64_t mask = MaskOfAnyOf64(p, a, b, c)) return p + __builtin_ctzll(mask);
  }
  for (; p != end; ++p) {
    if (*p == a || *p == b || *p == c) return p;
  }
  return end;
}

namespace byte_search_detail {

// Whether one of the eight bytes of word is c.
inline bool WordHolds(std::uint64_t word, char c) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
  return ((x - kOnes) & ~x & (kOnes << 7)) != 0;  // a byte of x is zero
}

inline std::uint64_t Word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

}  // namespace byte_search_detail

// Whether text holds the byte c. Short texts go in two words that overlap,
// long ones in blocks, the last of which overlaps the one before.
inline bool HoldsByte(std::string_view text, char c) {
  using namespace byte_search_detail;
  const char* p = text.data();
  const std::size_t n = text.size();
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i vc = _mm_set1_epi8(c);
    const auto block_holds = [&](std::size_t at) {
      return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), vc)) != 0;
    };
    for (std::size_t at = 0; at + 16 < n; at += 16) {
      if (block_holds(at)) return true;
    }
    return block_holds(n - 16);
  }
#endif
  if (n >= 8) {
    for (std::size_t at = 0; at + 8 < n; at += 8) {
      if (WordHolds(Word(p + at), c)) return true;
    }
    return WordHolds(Word(p + n - 8), c);
  }
  for (std::size_t at = 0; at < n; ++at) {
    if (p[at] == c) return true;
  }
  return false;
}

}  // namespace xav
