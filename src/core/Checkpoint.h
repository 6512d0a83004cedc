#pragma once
// A trigger volume along a stage; the hero entering it raises Reached, on every entry.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class Checkpoint final : public Component {
 public:
  Event<Checkpoint*> Reached;

  int Id() const { return _id; }
  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  // The entering object: raises Reached when it carries the hero.
  void Entered(GameObject& other);

  int _id = 0;
  Ref<Collider> _collider;
};

}  // namespace kf
