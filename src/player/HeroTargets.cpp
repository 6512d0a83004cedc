/*
 * Stores the target list sources and finds the enemy interface on an object.
 */
#include "player/HeroTargets.h"

#include "platform/scene/GameObject.h"

namespace kf {

std::function<std::vector<IHeroEnemy*>()> HeroTargets::enemies;
std::function<std::vector<IHeroChest*>()> HeroTargets::chests;
std::function<std::vector<IBreakable*>()> HeroTargets::breakables;

// Tries each component with dynamic_cast, skipping those being destroyed; null for a null object
// or when nothing matches.
IHeroEnemy* HeroTargets::EnemyOn(GameObject* go) {
  if (!go) return nullptr;
  for (auto& c : go->components())
    if (!c->IsDestroying())
      if (auto* e = dynamic_cast<IHeroEnemy*>(c.get())) return e;
  return nullptr;
}

}  // namespace kf
