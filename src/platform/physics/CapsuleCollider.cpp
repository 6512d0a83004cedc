/*
 * Stores a capsule's local measurements, clamping negative radius and height to zero, and derives
 * its scaled form; each setter ends in ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"

namespace kf {

KF_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = std::max(0.0f, r);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = std::max(0.0f, h);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Error("capsule collider on \"", name(), "\": direction ", axis, " is not 0, 1 or 2; Y is used");
    axis = 1;
  }
  direction_ = axis;
  ShapeChanged();
}

// Packs radius, full height and axis index into one vector. The radius takes the larger scale
// across the axis: radius 0.5, height 2, along Y at scale (2, 1, 1) gives (1, 2, 1), a sphere.
Vec3 CapsuleCollider::WorldDimensions() const {
  const Vec3 s = glm::abs(transform().lossyScale());
  const int a = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;  // authored nonsense: along Y
  const int b = (a + 1) % 3, c = (a + 2) % 3;
  const float r = radius_ * std::max(s[b], s[c]);
  const float h = std::max(height_ * s[a], 2.0f * r);
  return Vec3(r, h, static_cast<float>(a));
}

void CapsuleCollider::Describe(FieldVisitor& f) {
  Collider::Describe(f);
  f("center", center_);
  f("radius", radius_);
  f("height", height_);
  f("direction", direction_);
}

}  // namespace kf
