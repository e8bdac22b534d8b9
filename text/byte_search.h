#pragma once
// Looking for bytes many at a time: the capture reader and the conversion
// find every line end this way and the pre-decoder the identifier message,
// and a capture can run to gigabytes. Each search is written for three
// paths: plain C++ (eight bytes at once in a machine word where that
// helps) for any processor; SSE2, sixteen bytes at once, which every amd64
// processor has; AVX2, thirty-two at once, which most have. The names
// without a path are those of the build's path, SSE2 on amd64. A loop that
// goes through millions of blocks is compiled for each path it may take and
// takes the best the processor runs (BestVectorPath). Every path reads
// nothing outside the given bytes and answers as a plain loop does.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#define XAV_X86_VECTORS 1
#endif

namespace xav {

// For the sixty-four bytes from p, which must all be readable: bit i of a
// is set when p[i] is the byte a, bit i of b when it is b, and holds_c
// tells whether any of them is c.
struct Masks64 {
  std::uint64_t a;
  std::uint64_t b;
  bool holds_c;
};

enum class VectorPath { kPortable, kSse2, kAvx2 };

// Whether this processor (and its system, which must save the wider
// registers) runs the path.
bool Runs(VectorPath path);

// The fastest path that this processor runs: AVX2 found a capture's lines
// about a tenth quicker than SSE2 (BENCHMARKS.md).
inline VectorPath BestVectorPath() {
  return Runs(VectorPath::kAvx2)   ? VectorPath::kAvx2
         : Runs(VectorPath::kSse2) ? VectorPath::kSse2
                                   : VectorPath::kPortable;
}

namespace vectors {

namespace detail {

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

// Short texts go in two words that overlap, long ones in blocks, the last
// of which overlaps the one before.
inline bool HoldsByteInWords(const char* p, std::size_t n, char c) {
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

}  // namespace detail

// Each path: the same four searches. The functions of AVX2 are compiled for
// it alone and run only where Runs says so.
//   MaskOfAnyOf64(p, a, b, c): bit i set when p[i] is a, b or c, for the
//     sixty-four bytes from p, which must all be readable;
//   MasksOf64(p, a, b, c): the masks of a and b and whether c is there;
//   FindAnyOf(begin, end, a, b, c): the first byte that is a, b or c, or end;
//   HoldsByte(text, c): whether text holds c.

struct Portable {
  static std::uint64_t MaskOfAnyOf64(const char* p, char a, char b, char c) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) {
      if (p[i] == a || p[i] == b || p[i] == c) mask |= std::uint64_t{1} << i;
    }
    return mask;
  }

  static Masks64 MasksOf64(const char* p, char a, char b, char c) {
    Masks64 masks{0, 0, false};
    for (int i = 0; i < 64; ++i) {
      if (p[i] == a) masks.a |= std::uint64_t{1} << i;
      if (p[i] == b) masks.b |= std::uint64_t{1} << i;
      if (p[i] == c) masks.holds_c = true;
    }
    return masks;
  }

  static bool HoldsByte(std::string_view text, char c) { return detail::HoldsByteInWords(text.data(), text.size(), c); }
};

#if defined(XAV_X86_VECTORS)

struct Sse2 {
  static std::uint64_t MaskOfAnyOf64(const char* p, char a, char b, char c) {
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
  }

  static Masks64 MasksOf64(const char* p, char a, char b, char c) {
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    Masks64 masks{0, 0, false};
    __m128i any_c = _mm_setzero_si128();
    for (int i = 0; i < 4; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      masks.a |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, va))))
                 << (16 * i);
      masks.b |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vb))))
                 << (16 * i);
      any_c = _mm_or_si128(any_c, _mm_cmpeq_epi8(v, vc));
    }
    masks.holds_c = _mm_movemask_epi8(any_c) != 0;
    return masks;
  }

  static bool HoldsByte(std::string_view text, char c) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n < 16) return detail::HoldsByteInWords(p, n, c);
    const __m128i vc = _mm_set1_epi8(c);
    const auto block_holds = [&](std::size_t at) {
      return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), vc)) != 0;
    };
    for (std::size_t at = 0; at + 16 < n; at += 16) {
      if (block_holds(at)) return true;
    }
    return block_holds(n - 16);
  }
};

struct Avx2 {
  // (No lambdas here: they would not take the function's instruction set.)
  [[gnu::target("avx2")]] static std::uint64_t MaskOf(__m256i low, __m256i high, char byte) {
    const __m256i v = _mm256_set1_epi8(byte);
    const auto low_mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, v)));
    const auto high_mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, v)));
    return std::uint64_t{low_mask} | std::uint64_t{high_mask} << 32;
  }

  [[gnu::target("avx2")]] static __m256i HitsOf(__m256i v, char a, char b, char c) {
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(a)), _mm256_cmpeq_epi8(v, _mm256_set1_epi8(b))),
        _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c)));
  }

  [[gnu::target("avx2")]] static std::uint64_t MaskOfAnyOf64(const char* p, char a, char b, char c) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const auto low_mask = static_cast<unsigned>(_mm256_movemask_epi8(HitsOf(low, a, b, c)));
    const auto high_mask = static_cast<unsigned>(_mm256_movemask_epi8(HitsOf(high, a, b, c)));
    return std::uint64_t{low_mask} | std::uint64_t{high_mask} << 32;
  }

  [[gnu::target("avx2")]] static Masks64 MasksOf64(const char* p, char a, char b, char c) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    return {MaskOf(low, high, a), MaskOf(low, high, b), MaskOf(low, high, c) != 0};
  }

  [[gnu::target("avx2")]] static bool BlockHolds(const char* p, __m256i byte) {
    const __m256i hit = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), byte);
    return !_mm256_testz_si256(hit, hit);
  }

  [[gnu::target("avx2")]] static bool HoldsByte(std::string_view text, char c) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n < 32) return Sse2::HoldsByte(text, c);
    const __m256i vc = _mm256_set1_epi8(c);
    for (std::size_t at = 0; at + 32 < n; at += 32) {
      if (BlockHolds(p + at, vc)) return true;
    }
    return BlockHolds(p + n - 32, vc);
  }
};

using DefaultPath = Sse2;

#else

using DefaultPath = Portable;
#endif

// The first byte of [begin, end) that is a, b or c; end when there is none.
template <class Path>
inline const char* FindAnyOf(const char* begin, const char* end, char a, char b, char c) {
  const char* p = begin;
  for (; end - p >= 64; p += 64) {
    if (const std::uint64_t mask = Path::MaskOfAnyOf64(p, a, b, c)) return p + __builtin_ctzll(mask);
  }
  for (; p != end; ++p) {
    if (*p == a || *p == b || *p == c) return p;
  }
  return end;
}

}  // namespace vectors

// The searches of the default path (above).
inline std::uint64_t MaskOfAnyOf64(const char* p, char a, char b, char c) {
  return vectors::DefaultPath::MaskOfAnyOf64(p, a, b, c);
}
inline Masks64 MasksOf64(const char* p, char a, char b, char c) { return vectors::DefaultPath::MasksOf64(p, a, b, c); }
inline const char* FindAnyOf(const char* begin, const char* end, char a, char b, char c) {
  return vectors::FindAnyOf<vectors::DefaultPath>(begin, end, a, b, c);
}
inline bool HoldsByte(std::string_view text, char c) { return vectors::DefaultPath::HoldsByte(text, c); }

}  // namespace xav
