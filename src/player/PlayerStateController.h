#pragma once
// The facade through which the level flow takes scripted control of the hero
// (elevator rides, the boss dialogue): freeze, walk, turn, release.
#include "platform/scene/Transform.h"
#include "player/ContactPlayer.h"
#include "player/IHeroControl.h"

namespace kf {

class Player;
class PlayerPhysics;

class PlayerStateController final : public IHeroControl {
 public:
  bool PlayerControll() const override { return playerControll_; }

  void BeginControll() override;
  void EndControll() override;
  void PlayerStay() override;
  void PlayerRun() override;
  void SetPosition(const Vec3& pos) override;
  void PlayerDirection(float direct) override;
  ContactPlayer GetContacts() const override;
  bool CheckToGround() const;

  PlayerPhysics* playerPhysics = nullptr;
  Player* player = nullptr;

 private:
  bool playerControll_ = false;
};

}  // namespace kf
