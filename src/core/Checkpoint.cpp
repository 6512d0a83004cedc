/*
 * Turns its collider into a trigger and raises an event whenever an object carrying a hero
 * component enters it.
 */
#include "core/Checkpoint.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/physics/Collider.h"
#include "player/IHero.h"

namespace kf {

KF_REGISTER_COMPONENT(Checkpoint);

void Checkpoint::Describe(FieldVisitor& f) {
  f("_id", _id);
  f("_collider", _collider);
}

void Checkpoint::Awake() {
  // A collider set in the fields wins; otherwise one on the same object is used.
  if (!_collider) _collider = gameObject().GetComponent<Collider>();
  if (_collider) _collider->SetIsTrigger(true);
}

void Checkpoint::OnTriggerEnter(Collider& other) { Entered(other.gameObject()); }

void Checkpoint::Entered(GameObject& other) {
  if (other.GetComponent<IHero>()) Reached(this);
}

}  // namespace kf
