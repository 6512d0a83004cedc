#pragma once
// A per-level range of start delays, kept with each level controller. Nothing
// reads it today; it stays because level controllers expose it (Diffcultry).
namespace kf {

class RandomSource;

struct LevelDiffcultry {
  float Min = 1.3f;
  float Max = 3.2f;
  // Uniform in [Min, Max], both ends included.
  float GetRandomTimeToStart(RandomSource& random) const;
};

}  // namespace kf
