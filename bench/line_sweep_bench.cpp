// The lines of the menu chatter found sixty-four bytes at a time, as the
// conversion finds them (SweepCommonBlocks), with the masks of each block
// made by the paths of text/byte_search.h, SSE2 and AVX2, and, to compare,
// with AVX-512BW, where the processor has them: once each line looked at as
// the conversion does (its first look), once with its second character
// alone, as xavcis-floor --walk-lines does. 256 KiB of menu pages, held in
// the cache; in lines per second.
#include <benchmark/benchmark.h>

#include <immintrin.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "bench/capture_generator.h"
#include "convert/chatter.h"
#include "text/line_sweep.h"

namespace xav::bench {
namespace {

// The masks of a block with AVX-512BW, as a path of text/byte_search.h
// would make them: the program has no such path, since this one was
// measured no quicker than AVX2.
struct Avx512Masks {
  [[gnu::target("avx512bw")]] static Masks64 MasksOf64(const char* p, char a, char b, char c) {
    const __m512i v = _mm512_loadu_si512(p);
    return {_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(a)), _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(b)),
            _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c)) != 0};
  }
};

const std::string& MenuPages() {
  static const std::string pages = [] {
    const std::string capture = GenerateCapture(CaptureSize::kChatter);
    const std::size_t start = capture.find("Enter choice");
    return capture.substr(start, 256 * 1024);
  }();
  return pages;
}

enum class Look { kFirstLook, kSecondCharacter };

template <class Path, Look look>
[[gnu::always_inline]] inline std::int64_t SweepPages() {
  const std::string& pages = MenuPages();
  const char* block = pages.data();
  const char* line = block;
  const char* const end = pages.data() + pages.size();
  std::int64_t dropped = 0;
  SweepCommonBlocks<Path>(block, line, end, end, [&](std::string_view found) {
    if constexpr (look == Look::kFirstLook) {
      dropped += ClassifyCaptureLine(found, false) == CaptureLineKind::kChatter;
    } else {
      dropped += found.size() >= 2 && found[1] == ' ';
    }
  });
  return dropped;
}

template <Look look>
std::int64_t SweepSse2() {
  return SweepPages<vectors::Sse2, look>();
}
template <Look look>
[[gnu::target("avx2")]] std::int64_t SweepAvx2() {
  return SweepPages<vectors::Avx2, look>();
}
template <Look look>
[[gnu::target("avx512bw")]] std::int64_t SweepAvx512() {
  return SweepPages<Avx512Masks, look>();
}

template <std::int64_t (*sweep)()>
void BM_Sweep(benchmark::State& state) {
  std::int64_t lines = 0;
  for (const char c : MenuPages()) lines += c == '\n';
  for (auto _ : state) benchmark::DoNotOptimize(sweep());
  state.SetItemsProcessed(state.iterations() * lines);
}

// __builtin_cpu_supports takes a string literal: one wrapper per feature.
template <std::int64_t (*sweep)()>
void BM_SweepSse2(benchmark::State& state) {
  BM_Sweep<sweep>(state);
}
template <std::int64_t (*sweep)()>
void BM_SweepAvx2(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx2")) {
    state.SkipWithError("the processor lacks AVX2");
    return;
  }
  BM_Sweep<sweep>(state);
}
template <std::int64_t (*sweep)()>
void BM_SweepAvx512(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx512bw")) {
    state.SkipWithError("the processor lacks AVX-512BW");
    return;
  }
  BM_Sweep<sweep>(state);
}

BENCHMARK(BM_SweepSse2<SweepSse2<Look::kFirstLook>>)->Name("BM_LineSweep/first_look/SSE2");
BENCHMARK(BM_SweepAvx2<SweepAvx2<Look::kFirstLook>>)->Name("BM_LineSweep/first_look/AVX2");
BENCHMARK(BM_SweepAvx512<SweepAvx512<Look::kFirstLook>>)->Name("BM_LineSweep/first_look/AVX-512BW");
BENCHMARK(BM_SweepSse2<SweepSse2<Look::kSecondCharacter>>)->Name("BM_LineSweep/second_character/SSE2");
BENCHMARK(BM_SweepAvx2<SweepAvx2<Look::kSecondCharacter>>)->Name("BM_LineSweep/second_character/AVX2");
BENCHMARK(BM_SweepAvx512<SweepAvx512<Look::kSecondCharacter>>)->Name("BM_LineSweep/second_character/AVX-512BW");

}  // namespace
}  // namespace xav::bench
