#pragma once
// The random source of the programs: a 64-bit Mersenne twister.
#include <cstdint>
#include <random>

#include "platform/random_source.h"

namespace xav {

class SeededRandom final : public RandomSource {
 public:
  void Seed(std::uint64_t seed) override { engine_.seed(seed); }
  // 53 random bits over 2^53: never 1.0, unlike generate_canonical on some
  // library versions.
  double NextUniform() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace xav
