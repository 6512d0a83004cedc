#pragma once
// What every breakable prop does when it breaks (glass, doors, wooden chests):
// its drawn pieces and its colliders go at once, its burst of splinters plays,
// and its object is destroyed a little later so the burst can finish.
//
// What must stay true: the callers decide whether a break may happen (once) and
// tell their listeners before calling Shatter, while the object is still whole.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Ref.h"

namespace kf {

class Collider;
class GameObject;
class ParticleSystem;
class Renderer;

struct ShatterPieces {
  ParticleSystem* burst = nullptr;
  const std::vector<Ref<Collider>>& colliders;
  const std::vector<Ref<Renderer>>& renderers;
};

// Hides the pieces, plays the burst and destroys `object` after `destroyDelay` seconds.
void Shatter(GameObject& object, const ShatterPieces& pieces, float destroyDelay);

// The mean of the colliders' bounds centres (zero without colliders): where a
// breakable prop is aimed at.
glm::vec3 CollidersCentre(const std::vector<Ref<Collider>>& colliders);

}  // namespace kf
