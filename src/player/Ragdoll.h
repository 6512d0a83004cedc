#pragma once
// A character's ragdoll as the game drives it, beside the rig's RagdollRig on
// the model: it takes over the body on death (carrying on the body's motion)
// or under a blow (an impulse on every bone body), switches the layer of its
// parts, stops them, and keeps every part inside the stage's depth while the
// physics moves it: a ragdoll never falls out of the play volume.
//
// What must stay true: while the animation plays every body is kinematic and
// nothing is clamped (the pass costs a flag test per step); the depth comes
// from the live stage and nothing is held without one.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/scene/Transform.h"

namespace kf {

class ILevelRun;
class RagdollRig;
class Rigidbody;

class Ragdoll final : public Component {
 public:
  std::vector<Ref<Rigidbody>> rigidbodies;  // empty: every body below this object
  std::vector<Ref<GameObject>> objects;     // the objects whose layer SetMask switches; empty: the bodies'
  Ref<Transform> Hips, Spine2, Spine2IK;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void FixedUpdate() override;

  // Every body takes `rb`'s velocity and angular velocity (the hero's death).
  void SetForceRigidbody(const Rigidbody& rb);
  // Every body receives `force` as an impulse at once (a blow).
  void AddForce(const Vec3& force);
  // Puts every part object on the layer with index `layer`.
  void SetMask(int layer);
  void ZeroVelocity();
  // True while physics moves the bodies.
  bool Simulating() const;

 private:
  void TakeOverBodies();
  Ref<RagdollRig> rig_;
  ServiceRef<ILevelRun> run_;
  bool simulating_ = false;
};

}  // namespace kf
