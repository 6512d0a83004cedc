#pragma once
// The facade through which the level flow takes scripted control of the hero
// (elevator rides, the boss dialogue): freeze, walk, turn, release.
#include "platform/scene/Transform.h"
#include "player/ContactPlayer.h"

namespace kf {

class Player;
class PlayerPhysics;

class PlayerStateController {
 public:
  bool PlayerControll() const { return playerControll_; }

  void BeginControll();
  void EndControll();
  void PlayerStay();
  void PlayerRun();
  void SetPosition(const Vec3& pos);
  void PlayerDirection(float direct);
  ContactPlayer GetContacts() const;
  bool CheckToGround() const;

  PlayerPhysics* playerPhysics = nullptr;
  Player* player = nullptr;

 private:
  bool playerControll_ = false;
};

}  // namespace kf
