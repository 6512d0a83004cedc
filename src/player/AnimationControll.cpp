/*
 * Subscribes to the physics body's movement events and to the attack event, and answers them with
 * animator triggers and the Landing bool. SetParams wires the sources and the destructor unhooks
 * them. The movement handlers share oldAnimation, the last state recorded: several return early
 * when it shows that their animation was already requested, and it is updated even when there is
 * no animator.
 */
#include "player/AnimationControll.h"

#include "platform/anim/Animator.h"
#include "player/AnimationMaterial.h"
#include "player/AttackEnemy.h"
#include "player/PlayerPhysics.h"

namespace kf {

AnimationControll::~AnimationControll() { Unsubscribe(); }

// The source pointers are borrowed, so each non-null one must still point to a live object when
// SetParams or the destructor gets here.
void AnimationControll::Unsubscribe() {
  if (playerPhysics) {
    playerPhysics->PlayerStartFly.RemoveReceiver(this);
    playerPhysics->PlayerInFly.RemoveReceiver(this);
    playerPhysics->PlayerEndFly.RemoveReceiver(this);
    playerPhysics->PlayerStartMove.RemoveReceiver(this);
    playerPhysics->PlayerStopMove.RemoveReceiver(this);
    playerPhysics->PlayerRotate.RemoveReceiver(this);
    playerPhysics->PlayerStartSlide.RemoveReceiver(this);
    playerPhysics->PlayerSaltoInFly.RemoveReceiver(this);
  }
  if (attackEnemy) attackEnemy->PlayerAttack.RemoveReceiver(this);
}

void AnimationControll::SetParams(Player* p, PlayerPhysics* physics, AttackEnemy* attack,
                                  AnimationMaterial* material) {
  // Has to come before the pointers change, since it detaches from the old sources; wiring the
  // same ones again then does not stack handlers.
  Unsubscribe();
  player = p;
  playerPhysics = physics;
  attackEnemy = attack;
  animationMaterial = material;
  if (physics) {
    physics->PlayerStartFly.Add(this, &AnimationControll::PlayerStartJump);
    physics->PlayerInFly.Add(this, &AnimationControll::PlayerInFly);
    physics->PlayerEndFly.Add(this, &AnimationControll::PlayerLanding);
    physics->PlayerStartMove.Add(this, &AnimationControll::PlayerStartMove);
    physics->PlayerStopMove.Add(this, &AnimationControll::PlayerStopMove);
    physics->PlayerRotate.Add(this, &AnimationControll::RotatePlayer);
    physics->PlayerStartSlide.Add(this, &AnimationControll::PlayerStartSlide);
    physics->PlayerSaltoInFly.Add(this, &AnimationControll::PlayerJumpInFly);
  }
  if (attack) attack->PlayerAttack.Add(this, &AnimationControll::AttackPlayer);
}

Animator* AnimationControll::animator() const {
  return animationMaterial ? animationMaterial->controller.get() : nullptr;
}

void AnimationControll::ResetAnimator() {
  if (Animator* a = animator()) {
    a->SetEnabled(false);
    a->SetEnabled(true);
    a->SetBool("IsGrounded", true);
  }
}

void AnimationControll::AttackPlayer() {
  if (Animator* a = animator()) a->SetTrigger("Attack");
}

void AnimationControll::PlayerStartJump() {
  if (Animator* a = animator()) {
    a->SetTrigger("JumpT");
    a->SetBool("Landing", false);
  }
  oldAnimation = OldTypeAnimation::StartJump;
}

void AnimationControll::PlayerInFly() {
  // StartJump holds back in-fly events, so Fly does not follow JumpT at once. After a salto has
  // stored Other, an in-fly event does send Fly.
  if (oldAnimation == OldTypeAnimation::StartJump) return;
  if (Animator* a = animator()) {
    a->SetTrigger("Fly");
    a->SetBool("Landing", false);
  }
  oldAnimation = OldTypeAnimation::Other;
}

void AnimationControll::PlayerLanding() {
  if (oldAnimation == OldTypeAnimation::Landing) return;
  if (Animator* a = animator()) {
    // A side contact fires LandingWall and leaves the Landing bool as it was; a landing without
    // one sets it true, and it stays so until a jump, fly, move, stop, slide or salto handler
    // clears it.
    const ContactPlayer c = playerPhysics ? playerPhysics->GetContacts() : ContactPlayer{};
    if (c.Left || c.Right) a->SetTrigger("LandingWall");
    else a->SetBool("Landing", true);
  }
  oldAnimation = OldTypeAnimation::Landing;
}

void AnimationControll::PlayerStartMove() {
  if (oldAnimation == OldTypeAnimation::Move) return;
  if (Animator* a = animator()) {
    a->SetTrigger("Run");
    a->SetBool("Landing", false);
  }
  oldAnimation = OldTypeAnimation::Move;
}

void AnimationControll::PlayerStopMove() {
  if (Animator* a = animator()) {
    a->SetTrigger("Stay");
    a->SetBool("Landing", false);
  }
  // Storing Other reopens the check in PlayerStartMove: move, stop, move sends Run, Stay, Run.
  oldAnimation = OldTypeAnimation::Other;
}

void AnimationControll::RotatePlayer(float direct) {
  if (!animationMaterial || !animationMaterial->PlayerSkin) return;
  const float yaw = direct < 0.0f ? 90.0f : -90.0f;  // sign(0) is +1
  // The yaw is absolute, so repeated events with the same sign do not add up.
  animationMaterial->PlayerSkin->SetEulerAngles(Vec3(0, yaw, 0));
}

void AnimationControll::PlayerStartSlide() {
  if (oldAnimation == OldTypeAnimation::Slide) return;
  if (Animator* a = animator()) {
    a->SetTrigger("Slide");
    a->SetBool("Landing", false);
  }
  oldAnimation = OldTypeAnimation::Slide;
}

void AnimationControll::PlayerJumpInFly() {
  if (Animator* a = animator()) {
    a->SetTrigger("SaltoFly");
    a->SetBool("Landing", false);
  }
  oldAnimation = OldTypeAnimation::Other;
}

}  // namespace kf
