#include "text/byte_search.h"

#if defined(XAV_X86_VECTORS)
#include <cpuid.h>
#endif

namespace xav {
namespace {

#if defined(XAV_X86_VECTORS)

[[gnu::target("xsave")]] unsigned long long SavedStates() { return _xgetbv(0); }

// Asked of the processor itself, three times: in a virtual machine each
// question leaves it for the host, and the compiler's own check asks many
// more at every start (some 40 µs here).
bool ProcessorRunsAvx2() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  __cpuid(0, a, b, c, d);
  if (a < 7) return false;
  __cpuid(1, a, b, c, d);
  if ((c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return false;
  // The system saves the halves of the AVX registers (and SSE's).
  if ((SavedStates() & 0x6) != 0x6) return false;
  __cpuid_count(7, 0, a, b, c, d);
  return (b & bit_AVX2) != 0;
}

#endif

}  // namespace

bool Runs(VectorPath path) {
#if defined(XAV_X86_VECTORS)
  static const bool avx2 = ProcessorRunsAvx2();
  return path != VectorPath::kAvx2 || avx2;
#else
  return path == VectorPath::kPortable;
#endif
}

}  // namespace xav
