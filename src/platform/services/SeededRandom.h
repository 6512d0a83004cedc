#pragma once
// RandomSource on a 64-bit Mersenne Twister.
#include <random>

#include "platform/services/RandomSource.h"

namespace kf {

class SeededRandom final : public RandomSource {
 public:
  // The seed of headless runs and tests.
  static constexpr std::uint64_t kFixedSeed = 0x4b46'2025u;
  explicit SeededRandom(std::uint64_t seed = kFixedSeed) { Seed(seed); }
  // A seed from the system clock (play).
  static std::uint64_t ClockSeed();

  void Seed(std::uint64_t seed) override {
    seed_ = seed;
    engine_.seed(seed);
  }
  std::uint64_t seed() const override { return seed_; }
  int Range(int n) override;
  int RangeInclusive(int min, int max) override;
  float Range(float min, float max) override;

 private:
  // Uniform in [0, span) without modulo bias.
  std::uint64_t Below(std::uint64_t span);
  std::mt19937_64 engine_;
  std::uint64_t seed_ = 0;
};

}  // namespace kf
