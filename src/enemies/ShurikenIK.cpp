/*
 * Moves a throwing hand by steering one point, handPos, which the animator's IK pass reads. Attack
 * starts a routine that owns the point during the swing, and Update brings it back once the state
 * is Idle again. The two never move it together, because animState decides whose turn it is.
 */
#include "enemies/ShurikenIK.h"

#include <algorithm>

#include "enemies/EnemyMath.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace kf {

KF_REGISTER_COMPONENT(ShurikenIK);

void ShurikenIK::Describe(FieldVisitor& f) {
  f("animator", animator);
  f("rightHandAttackPos1", rightHandAttackPos1);
}

void ShurikenIK::Awake() {
  if (!animator) animator = Ref<Animator>(gameObject().GetComponentInChildren<Animator>(true));
  // Starts the hand at its rest point, so the first IK pass does not pull it to the world's
  // origin.
  if (rightHandAttackPos1) handPos = rightHandAttackPos1->position();
  if (Animator* a = animator.get()) {
    a->onAnimatorIK.Add(this, &ShurikenIK::OnAnimatorIK);
    subscribed_ = animator;
  }
}

void ShurikenIK::OnDestroy() {
  // Unsubscribes from the animator that was joined in Awake, even if the public field has been
  // changed since.
  if (Animator* a = subscribed_.get()) a->onAnimatorIK.RemoveReceiver(this);
  subscribed_ = Ref<Animator>();
}

void ShurikenIK::OnAnimatorIK(int) {
  Animator* a = animator.get();
  if (!a) return;
  a->SetIKPosition(IKGoal::RightHand, handPos);
  a->SetIKPositionWeight(IKGoal::RightHand, 1.0f);
}

void ShurikenIK::Update() {
  if (animState != AnimState::Idle || !rightHandAttackPos1) return;
  const Vec3 rest = rightHandAttackPos1->position();
  const Vec3 d = rest - handPos;
  const float dist = glm::length(d), step = ReturnSpeed * Time::deltaTime();
  // The last step lands exactly on the rest point, which also avoids dividing by a zero distance.
  // A full swing of 1.5 units takes about 0.1 seconds to undo.
  handPos = dist <= step ? rest : handPos + d / dist * step;
}

void ShurikenIK::Attack(Transform* target) {
  // A new throw cuts off one still swinging, which then never raises OnAttackAnimEnd.
  StopRoutine(attack_);
  attack_ = StartRoutine(AttackProcess(Ref<Transform>(target)));
}

Routine ShurikenIK::AttackProcess(Ref<Transform> target) {
  // 1.
  animState = AnimState::Attack;
  // 2.
  const Vec3 start = rightHandAttackPos1 ? rightHandAttackPos1->position() : handPos;
  // The direction is fixed here; a target that moves during the swing does not bend it. Without a
  // target the hand stays at the start for the swing's time.
  const Vec3 v = enemymath::SafeNormalize((target ? target->position() : start) - start);
  const Vec3 goal = start + Vec3(v.x * SwingReach, v.y * SwingReach, 0.0f);
  handPos = start;
  // 3. The swing, a tenth of a second of game time.
  for (float remaining = SwingTime; remaining > 0;) {
    // After one frame of 0.025 seconds the hand is a quarter of the way, 0.375 units out.
    handPos = start + (goal - start) * std::clamp(1.0f - remaining / SwingTime, 0.0f, 1.0f);
    co_await NextFrame{};
    remaining -= Time::deltaTime();
  }
  handPos = goal;
  // 4. The star leaves the hand.
  OnAttackAnimEnd(target.get());
  animState = AnimState::Idle;
}

}  // namespace kf
