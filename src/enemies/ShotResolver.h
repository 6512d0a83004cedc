#pragma once
// Where every enemy hit reaches its target: the damage relay on the object hit
// takes the damage, and the body is pushed along the shot (not while the hero
// is invulnerable, whose hit would be ignored anyway).
#include "platform/physics/PhysicsTypes.h"

namespace kf {

class ShotResolver {
 public:
  // `hit` is a ray or line cast result. Nothing happens without a relay on the object hit.
  static void Resolver(const RaycastHit& hit, float pushForce, int damage);
};

}  // namespace kf
