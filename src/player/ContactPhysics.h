#pragma once
// Reports the hero body's collisions. `Collision` holds the one that entered
// most recently and is cleared on any exit, even of a different collider:
// the aim's contact clamp reads it, so a stale contact must never linger.
#include <optional>

#include "platform/events/Event.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace kf {

class ContactPhysics final : public Component {
 public:
  using Contact = Event<const kf::Collision&>;
  Contact Enter;
  Contact Stay;
  Contact Exit;

  // The collision that entered most recently, or null after any exit.
  const kf::Collision* Collision() const { return collision_ ? &*collision_ : nullptr; }
  // The normal of the current collision's first contact point.
  std::optional<Vec3> FirstContactNormal() const;

  void OnCollisionEnter(const kf::Collision& c) override;
  void OnCollisionStay(const kf::Collision& c) override;
  void OnCollisionExit(const kf::Collision& c) override;

 private:
  std::optional<kf::Collision> collision_;
};

}  // namespace kf
