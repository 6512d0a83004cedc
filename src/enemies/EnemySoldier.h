#pragma once
// The standing soldier: the enemy base as it is, facing the hero and firing
// from where the stage put it.
#include "enemies/Enemy.h"

namespace kf {

class EnemySoldier final : public Enemy {};

}  // namespace kf
