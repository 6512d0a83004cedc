#pragma once
// Base of the IK components. A solver runs in the IK pass of the animator that
// poses its bones (the nearest Animator above the first bone it bends, else
// above the solver itself), right after the pose is written; with no animator
// (or with that animator off) it solves in its own LateUpdate. So a solver on a
// character's root may bend the bones of a rig nested below it. Disabling
// the component stops it; `weight` blends between the pose and the solution.
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"

namespace kf {

class IKSolver : public Component, public AnimPostProcess {
 public:
  float weight = 1;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnAnimatorPosed(Animator&, float) override { Solve(); }

  // Where the goal is: the target transform when set, else the position given here.
  void SetTargetPosition(const Vec3& p) {
    targetPosition_ = p;
    hasTargetPosition_ = true;
  }
  virtual void Solve() = 0;
  // The first bone the solver turns (the animator above it poses the chain).
  virtual Transform* DrivenBone() const = 0;

 protected:
  bool GoalPosition(const Ref<Transform>& target, Vec3& out) const;

 private:
  Animator* PosingAnimator() const;
  void Attach();
  Ref<Animator> owner_;
  Vec3 targetPosition_{0.0f};
  bool hasTargetPosition_ = false;
};

}  // namespace kf
