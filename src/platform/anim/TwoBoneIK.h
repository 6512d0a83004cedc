#pragma once
// A limb solver: bends root -> mid -> tip (upper arm, forearm, hand) so the tip
// reaches the target. The enemies aim their gun arm with it.
#include "platform/anim/IKSolver.h"

namespace kf {

class TwoBoneIK final : public IKSolver {
 public:
  Ref<Transform> root, mid, tip;
  Ref<Transform> target;  // else SetTargetPosition
  Ref<Transform> hint;    // where the elbow or knee points; else it keeps its bend
  bool matchTargetRotation = false;  // the tip also takes the target's rotation

  void Describe(FieldVisitor& f) override;
  int PostProcessOrder() const override { return 0; }
  void Solve() override;
  Transform* DrivenBone() const override { return root.get(); }
};

}  // namespace kf
