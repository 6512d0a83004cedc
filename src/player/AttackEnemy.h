#pragma once
// The hero's attack test, every frame: the enemy, chest or breakable that the
// hero's body touches is hit, provided a straight line from the body to it is
// not blocked by the scenery ("Map"); a blocked line ends the test for the frame.
#include "platform/events/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/scene/Transform.h"

namespace kf {

class CapsuleCollider;
class Player;
class IEnemies;
class IChests;
class ILevelRun;
class IAudioCues;
class IVibration;

class AttackEnemy {
 public:
  static constexpr float EnemyPushImpulse = 100.0f;

  Event<> PlayerAttack;

  void Init(CapsuleCollider* capsule, Player* player);
  void UpdateAttack();

  // Is the straight line from the hero's body centre to `target` free of "Map"?
  bool ClearLine(const Vec3& target) const;

 private:
  void Hit();  // the attack's sound and its short vibration
  Player* player = nullptr;
  Ref<CapsuleCollider> capsule;
  // The stage's targets and the feedback of a hit, in other subsystems.
  ServiceRef<IEnemies> enemies_;
  ServiceRef<IChests> chests_;
  ServiceRef<ILevelRun> run_;
  ServiceRef<IAudioCues> audio_;
  ServiceRef<IVibration> vibration_;
};

}  // namespace kf
