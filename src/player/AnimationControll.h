#pragma once
// Turns the body's events and the attack into the animator's triggers and
// bools, and turns the model to face the flight: (0, -90, 0) for a positive
// facing sign (moving left or straight up), (0, +90, 0) otherwise.
#include "platform/physics/PhysicsTypes.h"

namespace kf {

class Player;
class PlayerPhysics;
class AttackEnemy;
class AnimationMaterial;
class Animator;

enum class OldTypeAnimation { Move = 0, Slide = 1, Landing = 2, StartJump = 3, Other = 4 };

class AnimationControll {
 public:
  ~AnimationControll();
  void SetParams(Player* player, PlayerPhysics* playerPhysics, AttackEnemy* attackEnemy,
                 AnimationMaterial* material);
  void ResetAnimator();
  void AttackPlayer();

  void PlayerStartJump();
  void PlayerInFly();
  void PlayerLanding();
  void PlayerStartMove();
  void PlayerStopMove();
  void RotatePlayer(float direct);
  void PlayerStartSlide();
  void PlayerJumpInFly();

  OldTypeAnimation oldAnimation = OldTypeAnimation::Move;

 private:
  Animator* animator() const;
  void Unsubscribe();
  Player* player = nullptr;
  PlayerPhysics* playerPhysics = nullptr;
  AttackEnemy* attackEnemy = nullptr;
  AnimationMaterial* animationMaterial = nullptr;
};

}  // namespace kf
