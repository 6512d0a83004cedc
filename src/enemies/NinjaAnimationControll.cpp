/*
 * Translates NinjaPhysics events into animator triggers, except that a rotation event turns the
 * enemy's transform directly. SetParams connects the handlers, and Unsubscribe removes them both
 * on rebinding and on destruction. oldAnimation keeps the last request so that some handlers can
 * drop a repeat, and it is updated even when the animator is gone.
 */
#include "enemies/NinjaAnimationControll.h"

#include "enemies/Enemy.h"
#include "enemies/NinjaPhysics.h"
#include "platform/anim/Animator.h"

namespace kf {

NinjaAnimationControll::~NinjaAnimationControll() { Unsubscribe(); }

void NinjaAnimationControll::Unsubscribe() {
  // The physics object is held by raw pointer, so it must outlive this one or be released first by
  // a SetParams call with a null body. Clearing the pointer at the end makes a second call do
  // nothing.
  if (!ninjaPhysics) return;
  NinjaPhysics& p = *ninjaPhysics;
  p.PlayerStartFly.RemoveReceiver(this);
  p.PlayerInFly.RemoveReceiver(this);
  p.PlayerSaltoInFly.RemoveReceiver(this);
  p.PlayerEndFly.RemoveReceiver(this);
  p.PlayerStartMove.RemoveReceiver(this);
  p.PlayerStopMove.RemoveReceiver(this);
  p.PlayerStartSlide.RemoveReceiver(this);
  p.PlayerRotate.RemoveReceiver(this);
  ninjaPhysics = nullptr;
}

void NinjaAnimationControll::SetParams(NinjaPhysics* physics, Animator* a, Enemy* n) {
  // Must run before the pointer is replaced, or the old body would keep its handlers and go on
  // driving this object.
  Unsubscribe();
  ninjaPhysics = physics;
  animator = Ref<Animator>(a);
  ninja = Ref<Enemy>(n);
  if (!physics) return;
  physics->PlayerStartFly.Add(this, &NinjaAnimationControll::NinjaStartJump);
  physics->PlayerInFly.Add(this, &NinjaAnimationControll::NinjaInFly);
  physics->PlayerSaltoInFly.Add(this, &NinjaAnimationControll::NinjaJumpInFly);
  physics->PlayerEndFly.Add(this, &NinjaAnimationControll::NinjaLanding);
  physics->PlayerStartMove.Add(this, &NinjaAnimationControll::NinjaStartMove);
  physics->PlayerStopMove.Add(this, &NinjaAnimationControll::NinjaStopMove);
  physics->PlayerStartSlide.Add(this, &NinjaAnimationControll::NinjaStartSlide);
  physics->PlayerRotate.Add(this, &NinjaAnimationControll::RotateNinja);
}

void NinjaAnimationControll::ResetAnimator() {
  if (Animator* a = animator.get()) {
    a->SetEnabled(false);
    a->SetEnabled(true);
  }
}

void NinjaAnimationControll::AttackPlayer() {
  if (Animator* a = animator.get()) a->SetTrigger("Attack");
}

void NinjaAnimationControll::NinjaStartJump() {
  if (Animator* a = animator.get()) a->SetTrigger("JumpT");
  oldAnimation = OldTypeAnimation::StartJump;
}

void NinjaAnimationControll::NinjaInFly() {
  // A flight request straight after a jump is dropped, so "Fly" does not follow "JumpT". The state
  // stays StartJump, so later ones are dropped too until another request changes it.
  if (oldAnimation == OldTypeAnimation::StartJump) return;
  if (Animator* a = animator.get()) a->SetTrigger("Fly");
  oldAnimation = OldTypeAnimation::Other;
}

void NinjaAnimationControll::NinjaJumpInFly() {
  if (Animator* a = animator.get()) a->SetTrigger("SaltoFly");
  oldAnimation = OldTypeAnimation::Other;
}

void NinjaAnimationControll::NinjaLanding() {
  if (oldAnimation == OldTypeAnimation::Landing) return;
  if (Animator* a = animator.get()) {
    // The sides are probed at the moment of landing: a touch on either one picks the wall landing,
    // even if the feet touch as well. Without a body all contacts are false, which gives the plain
    // landing.
    const NinjaContacts c = ninjaPhysics ? ninjaPhysics->GetContacts() : NinjaContacts{};
    a->SetTrigger(c.Left || c.Right ? "LandingWall" : "Landing");
  }
  oldAnimation = OldTypeAnimation::Landing;
}

void NinjaAnimationControll::NinjaStartMove() {
  if (oldAnimation == OldTypeAnimation::Move) return;
  if (Animator* a = animator.get()) a->SetTrigger("Run");
  oldAnimation = OldTypeAnimation::Move;
}

void NinjaAnimationControll::NinjaStopMove() {
  if (Animator* a = animator.get()) a->SetTrigger("Stay");
  oldAnimation = OldTypeAnimation::Other;
}

void NinjaAnimationControll::NinjaStartSlide() {
  if (oldAnimation == OldTypeAnimation::Slide) return;
  if (Animator* a = animator.get()) a->SetTrigger("Slide");
  oldAnimation = OldTypeAnimation::Slide;
}

void NinjaAnimationControll::RotateNinja(float direct) {
  // A negative direction gives +90 about Y, zero or positive gives -90, in line with
  // CorrectRotate, where 0 counts as +1.
  if (Enemy* n = ninja.get()) n->transform().SetEulerAngles(Vec3(0, direct < 0.0f ? 90.0f : -90.0f, 0));
}

}  // namespace kf
