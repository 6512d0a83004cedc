#pragma once
// One rigid body per main bone, joined by CharacterJoints with limits (the
// rig template authors them). While the animation plays every body is
// kinematic and follows its bone. Taking over switches the animator and the
// IK solvers under it off and lets the bodies fall, carrying on the motion the
// character had (TakeOver) or pushed by a blow (TakeOverWithImpulse).
// RagdollGetUp hands the body back.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"

namespace kf {

class Rigidbody;
class IKSolver;
class RagdollGetUp;

class RagdollRig final : public Component {
 public:
  std::vector<Ref<Rigidbody>> bodies;  // empty: every Rigidbody below this object
  Ref<Transform> hips;                 // else the rig's Hips

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // True while physics moves the bones.
  bool active() const { return active_; }
  // The ragdoll carries on the motion of a moving body: every part takes its
  // angular velocity (radians per second) and the velocity the point where the
  // part lies would have on that body, turning about `pivot` (the hips, or the
  // source body's centre of mass). Without a turn every part takes `velocity`.
  void TakeOver(const Vec3& velocity, const Vec3& angularVelocity = Vec3(0.0f));
  void TakeOver(const Vec3& velocity, const Vec3& angularVelocity, const Vec3& pivot);
  void TakeOver(const Rigidbody& source);
  // Every body receives `impulse` (mass times velocity change) at once.
  void TakeOverWithImpulse(const Vec3& impulse);
  void ZeroVelocity();
  // Bodies kinematic again; the animator stays off (RagdollGetUp switches it on).
  void Release();
  // The solvers that TakeOver switched off, switched back on.
  void EnableSolvers();

  Transform* hipsBone() const;

 private:
  void CollectBodies();
  void StopAnimation();
  bool active_ = false;
  std::vector<Ref<IKSolver>> stoppedSolvers_;
  Ref<RagdollGetUp> getUp_;
};

}  // namespace kf
