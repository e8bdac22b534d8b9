#pragma once
// Uniform random values in [0, 1) from a generator that can be seeded
// anew; the same seed gives the same values.
#include <cstdint>
#include <random>

namespace xav {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(std::uint64_t seed) = 0;
  virtual double NextUniform() = 0;
};

class SeededRandom final : public RandomSource {
 public:
  void Seed(std::uint64_t seed) override { engine_.seed(seed); }
  // 53 random bits over 2^53: never 1.0, unlike generate_canonical on some
  // library versions.
  double NextUniform() override {
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace xav
