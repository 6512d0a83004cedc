#pragma once
// Base of the IK components. A solver below an Animator runs in that
// animator's IK pass, right after the pose is written; one with no animator
// above it (or whose animator is off) solves in its own LateUpdate. Disabling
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

 protected:
  bool GoalPosition(const Ref<Transform>& target, Vec3& out) const;

 private:
  void Attach();
  Ref<Animator> owner_;
  Vec3 targetPosition_{0.0f};
  bool hasTargetPosition_ = false;
};

}  // namespace kf
