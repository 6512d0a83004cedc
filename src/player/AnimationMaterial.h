#pragma once
// The hero's animation settings: its animator, the model transform turned for
// facing (PlayerSkin) and the body capsule the physics uses (PlayerCollider).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class Animator;
class CapsuleCollider;
class Transform;

class AnimationMaterial final : public Component {
 public:
  Ref<Animator> controller;
  Ref<Transform> PlayerSkin;
  Ref<CapsuleCollider> PlayerCollider;
  void Describe(FieldVisitor& f) override;
};

}  // namespace kf
