/*
 * Links a collision shape in the scene to its record in the physics world, and answers geometric
 * questions about it. Enabling in a live scene registers the collider; changes to layer, shape or
 * trigger state reach the world only while a record exists. Bounds and closest point are computed
 * from the transform and the subclass's dimensions, so they need no record.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/assets/Fields.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace kf {
namespace {
std::uint64_t NextColliderId() {
  // Creation order: contact reports are delivered in this order, which keeps runs repeatable.
  static std::uint64_t next = 1;
  return next++;
}
}  // namespace

Collider::Collider() : id_(NextColliderId()) {}

Collider::~Collider() {
  if (rec_ && world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() {
  Scene* s = scene();
  if (!s || !s->live()) return;
  s->System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
  if (rec_ && world_) world_->RemoveCollider(*this);
}

void Collider::OnLayerChanged() {
  if (rec_ && world_) world_->RefreshCollider(*this);
}

void Collider::ShapeChanged() {
  if (rec_ && world_) world_->RefreshCollider(*this);
}

void Collider::SetIsTrigger(bool t) {
  if (isTrigger_ == t) return;
  isTrigger_ = t;
  if (rec_ && world_) world_->RefreshCollider(*this);
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> m) {
  material_ = AssetRef<PhysicMaterial>(std::move(m));
  // The record holds a plain pointer to the material, so it must be repointed whenever material_
  // is replaced.
  if (rec_) rec_->material = &materialOrDefault();
}

const PhysicMaterial& Collider::materialOrDefault() const {
  return material_ ? *material_ : PhysicMaterial::Default();
}

// A registered collider answers from its record, where an owner without a Rigidbody gives null.
// Otherwise the hierarchy is searched.
Rigidbody* Collider::attachedRigidbody() const {
  if (rec_) return rec_->owner ? rec_->owner->rb : nullptr;
  return gameObject().GetComponentInParent<Rigidbody>();
}

Vec3 Collider::WorldCenter() const { return transform().TransformPoint(localCenter()); }

Bounds Collider::bounds() const {
  Bounds b;
  b.center = WorldCenter();
  const Vec3 d = WorldDimensions();
  const glm::mat3 r = glm::mat3_cast(transform().rotation());
  switch (shape()) {
    case Shape::Box: {
      // Absolute rotation columns sum each axis's reach: half extents (2, 1, 1) turned 45 degrees
      // about z reach about 2.12 along x.
      const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
      b.extents = a * d;
      break;
    }
    case Shape::Sphere: b.extents = Vec3(d.x); break;
    case Shape::Capsule: {
      // Half the length between the cap centres: radius 0.5 and height 2 give 0.5. A height below
      // two radii gives 0, a sphere.
      const Vec3 axis = r[static_cast<int>(d.z)] * std::max(0.0f, d.y * 0.5f - d.x);
      b.extents = glm::abs(axis) + Vec3(d.x);
      break;
    }
  }
  return b;
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
  const Quat rot = transform().rotation();
  const Vec3 c = WorldCenter();
  // Works in the shape's unrotated frame. The dimensions already include scale, so only rotation
  // and centre are undone.
  const Vec3 q = glm::inverse(rot) * (p - c);
  const Vec3 d = WorldDimensions();
  Vec3 local = q;
  switch (shape()) {
    case Shape::Box: local = glm::clamp(q, -d, d); break;
    case Shape::Sphere:
      if (glm::length(q) > d.x) local = glm::normalize(q) * d.x;
      break;
    case Shape::Capsule: {
      const int axis = static_cast<int>(d.z);
      const float half = std::max(0.0f, d.y * 0.5f - d.x);
      Vec3 seg(0.0f);
      seg[axis] = std::clamp(q[axis], -half, half);
      const Vec3 off = q - seg;
      if (glm::length(off) > d.x) local = seg + glm::normalize(off) * d.x;
      break;
    }
  }
  return c + rot * local;
}

void Collider::Describe(FieldVisitor& f) {
  f("isTrigger", isTrigger_);
  f("material", material_);
}

}  // namespace kf
