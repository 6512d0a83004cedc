#pragma once
// A look-at solver: turns one bone so its local `axis` points at the target,
// by at most `maxAngle` degrees. A head following the hero, or an upper spine
// aiming the body's gun side at it.
#include "platform/anim/IKSolver.h"

namespace kf {

class LookAtIK final : public IKSolver {
 public:
  Ref<Transform> bone;
  Ref<Transform> target;   // else SetTargetPosition
  Vec3 axis{0, 0, 1};      // the bone's own pointing direction
  float maxAngle = 180;

  void Describe(FieldVisitor& f) override;
  int PostProcessOrder() const override { return 10; }
  void Solve() override;
  Transform* DrivenBone() const override { return bone.get(); }
  void SetTarget(Transform* t) { target = Ref<Transform>(t); }
};

}  // namespace kf
