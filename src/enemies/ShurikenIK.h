#pragma once
// The ninja's throwing arm. A throw snaps the right hand 1.5 units toward the
// target in a tenth of a second, then raises OnAttackAnimEnd (the star leaves
// the hand there); otherwise the hand drifts back to its rest point at 15
// units per second. The hand's IK goal is handPos with full weight in every
// IK pass of the model's animator.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace kf {

class Animator;

class ShurikenIK final : public Component {
 public:
  enum class AnimState { Idle = 0, Attack = 1 };
  static constexpr float SwingTime = 0.1f;
  static constexpr float SwingReach = 1.5f;
  static constexpr float ReturnSpeed = 15.0f;

  Ref<Animator> animator;
  Ref<Transform> rightHandAttackPos1;  // the hand's rest point for throwing
  Vec3 handPos{0.0f};
  AnimState animState = AnimState::Idle;
  Event<Transform*> OnAttackAnimEnd;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Starts a throw at `target`.
  void Attack(Transform* target);
  bool throwing() const { return attack_.running(); }

 private:
  Routine AttackProcess(Ref<Transform> target);
  void OnAnimatorIK(int layer);
  RoutineHandle attack_;
  Ref<Animator> subscribed_;
};

}  // namespace kf
