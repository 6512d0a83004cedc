#pragma once
// Surface properties of colliders: friction and bounciness and how two
// surfaces' values combine. Authored as JSON under assets/physics/, referenced
// by colliders by name ("material": "HeroBody"); a collider without one uses the defaults.
#include <memory>

#include "platform/assets/Asset.h"

namespace kf {

// When two colliders disagree, the mode later in this order wins:
// Average < Minimum < Multiply < Maximum.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

class PhysicMaterial : public Asset {
 public:
  static constexpr const char* kAssetKind = "physicMaterial";

  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  void Describe(FieldVisitor& f) override;

  // The values used for colliders that name no material.
  static const PhysicMaterial& Default();
  static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);
};

}  // namespace kf

KF_ENUM_NAMES(kf::PhysicMaterialCombine, "Average", "Multiply", "Minimum", "Maximum")
