/*
 * Stores a sphere's centre and radius in local units and reports each change through ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"

namespace kf {

KF_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = std::max(0.0f, r);
  ShapeChanged();
}

// The largest absolute axis scale applies, so the shape stays round: radius 0.5 under scale (1,
// -3, 2) gives 1.5.
Vec3 SphereCollider::WorldDimensions() const {
  const Vec3 s = glm::abs(transform().lossyScale());
  return Vec3(radius_ * std::max({s.x, s.y, s.z}), 0, 0);
}

void SphereCollider::Describe(FieldVisitor& f) {
  Collider::Describe(f);
  f("center", center_);
  f("radius", radius_);
}

}  // namespace kf
