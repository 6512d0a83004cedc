/*
 * Draws a random start delay, falling back to Min when the range is empty or inverted.
 */
#include "core/LevelDiffcultry.h"

#include "platform/services/RandomSource.h"

namespace kf {

float LevelDiffcultry::GetRandomTimeToStart(RandomSource& random) const {
  if (!(Max > Min)) return Min;
  return random.Range(Min, Max);
}

}  // namespace kf
