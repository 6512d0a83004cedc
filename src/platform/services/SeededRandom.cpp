/*
 * Maps the output of one seeded engine to integers and floats, all through Below, so each kind of
 * draw moves on the same sequence.
 */
#include "platform/services/SeededRandom.h"

#include <chrono>

namespace kf {

std::uint64_t SeededRandom::ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

std::uint64_t SeededRandom::Below(std::uint64_t span) {
  // No engine output is used up here, and the remainder below never divides by zero.
  if (span <= 1) return 0;
  // Reject the top partial block so that every value is equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t x;
  do x = engine_();
  while (x >= limit);
  return x % span;
}

int SeededRandom::Range(int n) { return n <= 0 ? 0 : static_cast<int>(Below(static_cast<std::uint64_t>(n))); }

int SeededRandom::RangeInclusive(int min, int max) {
  if (max <= min) return min;
  // Widened first, since the full int range gives a span of 4294967296, which int cannot hold.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(Below(span)));
}

float SeededRandom::Range(float min, float max) {
  // 24 bits over [0, 2^24 - 1] give both ends exactly.
  constexpr std::uint64_t kSteps = (1u << 24) - 1;
  const float t = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
  return min + (max - min) * t;
}

}  // namespace kf
