/*
 * Solves limb and aiming poses by turning bones in world space. RotationBetween gives the turn
 * from one direction to another, and both solvers apply it in front of a bone's current world
 * rotation. Each solver returns without touching the pose when its weight is zero or its geometry
 * has no usable direction.
 */
#include "platform/anim/IkMath.h"

#include <algorithm>
#include <cmath>

namespace kf {

// Uses the half-angle form: (1 + cos, cross product), normalised, is the wanted rotation without
// any trigonometry. For directions 90 degrees apart, d is 0 and w becomes 0.707, the cosine of 45
// degrees. Near-opposite directions need their own case because 1 + d and the cross product both
// vanish there.
Quat RotationBetween(const Vec3& from, const Vec3& to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-8f || lt < 1e-8f) return Quat(1, 0, 0, 0);
  const Vec3 a = from / lf, b = to / lt;
  const float d = glm::dot(a, b);
  if (d > 0.999999f) return Quat(1, 0, 0, 0);
  if (d < -0.999999f) {
    // Opposite: half a turn about any axis perpendicular to `a`.
    Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
    // The x axis is no use when `a` lies along it, so y takes over.
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const Vec3 c = glm::cross(a, b);
  return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}

void SolveTwoBone(Transform& root, Transform& mid, Transform& tip, const Vec3& target, const Vec3* hint,
                  float weight) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  if (weight <= 0) return;
  const Quat rootLocal0 = root.localRotation(), midLocal0 = mid.localRotation();

  const Vec3 a = root.position(), b = mid.position(), c = tip.position();
  const float lab = glm::length(b - a), lbc = glm::length(c - b);
  if (lab < 1e-6f || lbc < 1e-6f) return;
  Vec3 toTarget = target - a;
  float dist = glm::length(toTarget);
  if (dist < 1e-6f) return;
  const Vec3 dir = toTarget / dist;
  // A limb never folds flat or stretches past straight: both break the bend plane.
  const float minReach = std::abs(lab - lbc) + 1e-4f, maxReach = lab + lbc - 1e-4f;
  // With bones of 3 and 2 the distance is held between 1.0001 and 4.9999.
  dist = std::clamp(dist, minReach, maxReach);

  // The bend direction: towards the hint, else where the joint points now.
  Vec3 pole = hint ? *hint - a : b - a;
  // Only the part of the pole at right angles to the target direction can choose a bend side.
  pole -= dir * glm::dot(pole, dir);
  if (glm::dot(pole, pole) < 1e-10f) {
    // Straight limb pointing at the target: bend the way the joint's own forward faces.
    pole = mid.rotation() * Vec3(0, 0, 1);
    pole -= dir * glm::dot(pole, dir);
    if (glm::dot(pole, pole) < 1e-10f) pole = glm::cross(dir, Vec3(1, 0, 0));
    if (glm::dot(pole, pole) < 1e-10f) pole = glm::cross(dir, Vec3(0, 1, 0));
  }
  pole = glm::normalize(pole);

  // Law of cosines for the angle at the root. Bones of 3 and 4 with a target at 5 give cosA 0.6
  // and sinA 0.8, so the joint goes 1.8 along the target direction and 2.4 towards the pole.
  const float cosA = std::clamp((lab * lab + dist * dist - lbc * lbc) / (2 * lab * dist), -1.0f, 1.0f);
  const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
  const Vec3 midGoal = a + lab * (cosA * dir + sinA * pole);

  root.SetRotation(RotationBetween(b - a, midGoal - a) * root.rotation());
  // Turning the root has moved both joints, so their positions are read again before the mid bone
  // is aimed.
  const Vec3 b1 = mid.position(), c1 = tip.position();
  mid.SetRotation(RotationBetween(c1 - b1, target - b1) * mid.rotation());

  if (weight < 1) {
    root.SetLocalRotation(glm::slerp(rootLocal0, root.localRotation(), weight));
    mid.SetLocalRotation(glm::slerp(midLocal0, mid.localRotation(), weight));
  }
}

void SolveLookAt(Transform& bone, const Vec3& target, const Vec3& axis, float weight, float maxAngle) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  if (weight <= 0 || glm::dot(axis, axis) < 1e-10f) return;
  const Vec3 to = target - bone.position();
  if (glm::dot(to, to) < 1e-10f) return;
  const Vec3 now = bone.rotation() * axis;
  Quat delta = RotationBetween(now, to);
  const float angle = glm::degrees(2 * std::acos(std::clamp(delta.w, -1.0f, 1.0f)));
  float t = weight;
  // The limit scales the blend: a target 120 degrees away with a limit of 60 halves t, so full
  // weight turns 60 degrees and half weight 30. A negative maxAngle switches the limit off.
  if (maxAngle >= 0 && angle > maxAngle && angle > 1e-4f) t *= maxAngle / angle;
  delta = glm::slerp(Quat(1, 0, 0, 0), delta, t);
  bone.SetRotation(glm::normalize(delta * bone.rotation()));
}

}  // namespace kf
