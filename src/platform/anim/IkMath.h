#pragma once
// The solvers behind the IK goals and components. Both work on world poses and
// write bone rotations only, so bone lengths never change.
#include "platform/scene/Transform.h"

namespace kf {

// Bends root -> mid -> tip so the tip reaches `target` (or as near as the limb
// allows: fully stretched towards it). The bend plane goes through `hint` when
// given (where the elbow or knee should point), else keeps the current bend.
// `weight` 0 leaves the pose, 1 solves fully.
void SolveTwoBone(Transform& root, Transform& mid, Transform& tip, const Vec3& target, const Vec3* hint,
                  float weight);

// Turns `bone` so its local `axis` points at `target`, by at most `maxAngle` degrees.
void SolveLookAt(Transform& bone, const Vec3& target, const Vec3& axis, float weight, float maxAngle);

// The shortest rotation taking direction `from` onto `to` (both non-zero).
Quat RotationBetween(const Vec3& from, const Vec3& to);

}  // namespace kf
