/*
 * Holds the storage of the static links and the reset that empties them. The inline wrappers test
 * their link before calling it, so an empty one is skipped.
 */
#include "player/GameLinks.h"

namespace kf {

std::function<bool()> GameLinks::isPaused;
std::function<void()> GameLinks::playerDead;
std::function<int()> GameLinks::currentStageNumber;
std::function<std::optional<glm::vec2>()> GameLinks::currentStageHeight;
std::function<void()> GameLinks::playJumpSound;
std::function<void()> GameLinks::playAttackSound;
std::function<void(bool)> GameLinks::setSlowedPitch;
std::function<void(int)> GameLinks::vibrate;
std::function<std::vector<int>*()> GameLinks::reachedCheckpoints;
std::function<void(int)> GameLinks::reportCheckpoint;
std::function<void(int)> GameLinks::boosterUsed;
Event<> GameLinks::LevelLoad;

// Assigning nullptr empties a std::function, and CurrentStageNumber(), for example, answers -1
// again. A newly added link needs its own line here, or it survives the reset.
void GameLinks::ResetAll() {
  isPaused = nullptr;
  playerDead = nullptr;
  currentStageNumber = nullptr;
  currentStageHeight = nullptr;
  playJumpSound = nullptr;
  playAttackSound = nullptr;
  setSlowedPitch = nullptr;
  vibrate = nullptr;
  reachedCheckpoints = nullptr;
  reportCheckpoint = nullptr;
  boosterUsed = nullptr;
  LevelLoad.Clear();
}

}  // namespace kf
