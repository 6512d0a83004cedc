/*
 * Declares a box collider held as a local centre and full edge lengths, a unit cube by default;
 * changes go through setters so that ShapeChanged is called.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace kf {

class BoxCollider final : public Collider {
 public:
  Shape shape() const override { return Shape::Box; }
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& s);

  Vec3 WorldDimensions() const override;
  Vec3 localCenter() const override { return center_; }
  void Describe(FieldVisitor& f) override;

 private:
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
};

}  // namespace kf
