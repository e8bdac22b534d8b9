#pragma once
// Looking for any of three bytes, sixteen at a time where the processor
// has the vector instructions for it: the capture reader finds every line
// end this way, and a capture can run to gigabytes. A plain loop does the
// rest of a range, and all of it elsewhere; both give the same answer.
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xav {

// The first byte of [begin, end) that is a, b or c; end when there is none.
// Nothing outside the range is read.
inline const char* FindAnyOf(const char* begin, const char* end, char a, char b, char c) {
  const char* p = begin;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  const __m128i vc = _mm_set1_epi8(c);
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
    if (const int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (; p != end; ++p) {
    if (*p == a || *p == b || *p == c) return p;
  }
  return end;
}

}  // namespace xav
