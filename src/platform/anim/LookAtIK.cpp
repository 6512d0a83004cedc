/*
 * Lists the look-at solver's fields and passes its goal to SolveLookAt, leaving the bone alone
 * when it is unset, the weight is zero or no goal exists.
 */
#include "platform/anim/LookAtIK.h"

#include "platform/anim/IkMath.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"

namespace kf {

void LookAtIK::Describe(FieldVisitor& f) {
  f("bone", bone);
  f("target", target);
  f("axis", axis);
  f("weight", weight);
  f("maxAngle", maxAngle);
}

void LookAtIK::Solve() {
  Vec3 goal;
  if (!bone || weight <= 0 || !GoalPosition(target, goal)) return;
  SolveLookAt(*bone, goal, axis, weight, maxAngle);
}

KF_REGISTER_COMPONENT(LookAtIK);

}  // namespace kf
