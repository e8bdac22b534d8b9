#pragma once
// Uniform random values in [0, 1) from a generator that can be seeded
// anew; the same seed gives the same values.
#include <cstdint>

namespace xav {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(std::uint64_t seed) = 0;
  virtual double NextUniform() = 0;
};

}  // namespace xav
