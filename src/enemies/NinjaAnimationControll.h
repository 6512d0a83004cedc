#pragma once
// The ninja's twin of the hero's animation mapping: its body's events become
// the animator's triggers, and a turn turns the ninja itself. Unlike the
// hero's, "Landing" is a trigger and a landing sets nothing else.
#include "platform/scene/Ref.h"

namespace kf {

class Animator;
class Enemy;
class NinjaPhysics;

class NinjaAnimationControll {
 public:
  // Which request was the last, so a repeated one is not asked for again.
  enum class OldTypeAnimation { Move = 0, Slide = 1, Landing = 2, StartJump = 3, Other = 4 };

  NinjaAnimationControll() = default;
  NinjaAnimationControll(const NinjaAnimationControll&) = delete;
  NinjaAnimationControll& operator=(const NinjaAnimationControll&) = delete;
  ~NinjaAnimationControll();

  void SetParams(NinjaPhysics* ninjaPhysics, Animator* animator, Enemy* ninja);
  void ResetAnimator();
  void AttackPlayer();

  void NinjaStartJump();
  void NinjaInFly();
  void NinjaJumpInFly();
  void NinjaLanding();
  void NinjaStartMove();
  void NinjaStopMove();
  void NinjaStartSlide();
  void RotateNinja(float direct);

  OldTypeAnimation oldAnimation = OldTypeAnimation::Move;

 private:
  void Unsubscribe();
  NinjaPhysics* ninjaPhysics = nullptr;
  Ref<Animator> animator;
  Ref<Enemy> ninja;
};

}  // namespace kf
