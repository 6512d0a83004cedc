/*
 * Stores a box's local centre and size, reports each change through ShapeChanged, and derives the
 * scaled half extents.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"

namespace kf {

KF_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& s) {
  size_ = glm::abs(s);
  ShapeChanged();
}

// Size (2, 1, 1) at scale (3, 1, -1) gives (3, 0.5, 0.5).
Vec3 BoxCollider::WorldDimensions() const { return glm::abs(size_ * transform().lossyScale()) * 0.5f; }

void BoxCollider::Describe(FieldVisitor& f) {
  Collider::Describe(f);
  f("center", center_);
  f("size", size_);
}

}  // namespace kf
