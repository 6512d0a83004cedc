#include "core/LevelDiffcultry.h"

#include <cmath>
#include <random>

namespace kf {

float LevelDiffcultry::GetRandomTimeToStart() const {
  static std::mt19937 rng{std::random_device{}()};
  if (!(Max > Min)) return Min;
  // nextafter makes the upper end reachable, as the game's uniform floats are.
  std::uniform_real_distribution<float> d(Min, std::nextafter(Max, Max + 1.0f));
  return d(rng);
}

}  // namespace kf
