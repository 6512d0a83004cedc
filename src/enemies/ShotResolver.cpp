/*
 * Passes a hit to the damage relay on the very object whose collider was struck, pushing its body
 * first. Parents are not searched.
 */
#include "enemies/ShotResolver.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "player/IDamageRelay.h"
#include "player/IHeroTarget.h"

namespace kf {

namespace {
// The first live component that implements T, in component order; those being destroyed are
// skipped.
template <class T>
T* On(GameObject& go) {
  for (auto& c : go.components())
    if (!c->IsDestroying())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}
}  // namespace

void ShotResolver::Resolver(const RaycastHit& hit, float pushForce, int damage) {
  if (!hit.collider) return;
  GameObject& go = hit.collider->gameObject();
  IDamageRelay* relay = On<IDamageRelay>(go);
  if (!relay) return;
  if (auto* body = go.GetComponent<Rigidbody>()) {
    const IHeroTarget* hero = On<IHeroTarget>(go);
    // Scaling by mass makes the change of speed equal pushForce: mass 2 and force 3 give an
    // impulse of 6, so 3 units per second.
    if (!hero || !hero->Invulnerable())
      body->AddForce(-hit.normal * body->mass() * pushForce, ForceMode::Impulse);
  }
  relay->AddDamag(damage);
}

}  // namespace kf
