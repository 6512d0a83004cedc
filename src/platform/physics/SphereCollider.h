/*
 * A sphere shape for the collider base class, which reads its kind, local centre and scaled size
 * through the overrides.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace kf {

class SphereCollider final : public Collider {
 public:
  Shape shape() const override { return Shape::Sphere; }
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);

  // Only x is used, holding the world radius.
  Vec3 WorldDimensions() const override;
  Vec3 localCenter() const override { return center_; }
  void Describe(FieldVisitor& f) override;

 private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace kf
