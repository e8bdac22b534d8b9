#pragma once
// A failed expectation names a readiness instead of showing its bytes.
#include <ostream>

#include "platform/printer/printer.h"

namespace xav {

inline void PrintTo(Readiness readiness, std::ostream* out) {
  *out << (readiness == Readiness::kReady ? "ready (-1)" : "not ready (0)");
}

}  // namespace xav
