/*
 * Gathers the goal, the optional hint and the weight of a three-bone limb, leaves the bending to
 * SolveTwoBone, and can then turn the tip to match the target.
 */
#include "platform/anim/TwoBoneIK.h"

#include "platform/anim/IkMath.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"

namespace kf {

void TwoBoneIK::Describe(FieldVisitor& f) {
  f("root", root);
  f("mid", mid);
  f("tip", tip);
  f("target", target);
  f("hint", hint);
  f("weight", weight);
  f("matchTargetRotation", matchTargetRotation);
}

void TwoBoneIK::Solve() {
  Vec3 goal;
  if (!root || !mid || !tip || weight <= 0 || !GoalPosition(target, goal)) return;
  Vec3 h;
  const bool hasHint = static_cast<bool>(hint);
  if (hasHint) h = hint->position();
  SolveTwoBone(*root, *mid, *tip, goal, hasHint ? &h : nullptr, weight);
  // Runs after the bend, which may itself have turned the tip. The target is tested again because
  // the goal may come from SetTargetPosition instead.
  if (matchTargetRotation && target) tip->SetRotation(glm::slerp(tip->rotation(), target->rotation(), weight));
}

KF_REGISTER_COMPONENT(TwoBoneIK);

}  // namespace kf
