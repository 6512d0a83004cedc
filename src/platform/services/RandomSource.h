#pragma once
// The one source of random numbers of the whole game: the repeat level's
// draws, drops, weapons' spread, the roulette and the sound variants all take
// their numbers from it, in the order they ask. It is seeded from the clock in
// play and with a fixed seed in headless runs, so a scripted run draws the
// same numbers every time.
//
// The mapping from the generator's bits to a range is our own, not the
// standard library's distributions, so a seed draws the same numbers with
// every compiler and standard library.
#include <cstdint>

namespace kf {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(std::uint64_t seed) = 0;
  virtual std::uint64_t seed() const = 0;
  // An integer in [0, n); 0 when n <= 0.
  virtual int Range(int n) = 0;
  // An integer in [min, max], both ends included; min when max < min.
  virtual int RangeInclusive(int min, int max) = 0;
  // A float in [min, max], both ends included.
  virtual float Range(float min, float max) = 0;
  // A float in [0, x], both ends included.
  float Value(float x) { return Range(0.0f, x); }
};

}  // namespace kf
