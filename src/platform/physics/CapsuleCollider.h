#pragma once
#include "platform/physics/Collider.h"

namespace kf {

// A capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z). The height
// includes both caps; below twice the radius the capsule is a sphere.
class CapsuleCollider final : public Collider {
 public:
  Shape shape() const override { return Shape::Capsule; }
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  int direction() const { return direction_; }
  void SetDirection(int axis);

  Vec3 WorldDimensions() const override;
  Vec3 localCenter() const override { return center_; }
  void Describe(FieldVisitor& f) override;

 private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace kf
