#pragma once
// Scripted control of the hero, as the elevators and the dialogues take it:
// freeze the hero, walk it, turn it, place it, release it to the player.
#include <glm/glm.hpp>

#include "player/ContactPlayer.h"

namespace kf {

class IHeroControl {
 public:
  // True while a script holds the hero (the player's drags are ignored).
  virtual bool PlayerControll() const = 0;
  virtual void BeginControll() = 0;
  virtual void EndControll() = 0;
  virtual void PlayerStay() = 0;
  virtual void PlayerRun() = 0;
  virtual void SetPosition(const glm::vec3& position) = 0;
  // +1 faces right, -1 left.
  virtual void PlayerDirection(float direction) = 0;
  // The four contact probes around the body, fresh.
  virtual ContactPlayer GetContacts() const = 0;

 protected:
  ~IHeroControl() = default;
};

}  // namespace kf
