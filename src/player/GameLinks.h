#pragma once
// The hero's links to parts of the game that live in other subsystems (the
// pause flag, the game handler, the level and stage, audio, vibration, level
// statistics and analytics). Each link is a plain function that the owning
// subsystem sets when it starts; the defaults are safe no-ops, so the hero,
// the camera and the time control run on their own in tests and benchmarks.
//
// What must stay true: the hero never calls another subsystem directly for
// these, and a link left unset never crashes or blocks play.
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/events/Event.h"

namespace kf {

struct GameLinks {
  // The global pause flag (Pause.IsPause).
  static std::function<bool()> isPaused;
  // The game handler's PlayerDead(), called by the hero when it dies.
  static std::function<void()> playerDead;
  // The level controller's current stage index; -1 when there is no level.
  static std::function<int()> currentStageNumber;
  // The live stage's vertical extent (hegihtStage); empty when there is no stage.
  static std::function<std::optional<glm::vec2>()> currentStageHeight;
  // Audio: the jump and attack sounds, and the pitch of the slowed gameplay
  // sources (true: slow motion pitch, false: normal pitch).
  static std::function<void()> playJumpSound;
  static std::function<void()> playAttackSound;
  static std::function<void(bool slowed)> setSlowedPitch;
  // Vibration for a number of milliseconds.
  static std::function<void(int ms)> vibrate;
  // The level statistics' ReachedCheckpoints list (null when there are no statistics).
  static std::function<std::vector<int>*()> reachedCheckpoints;
  // The checkpoint analytics event (level number and stage index are the reporter's).
  static std::function<void(int checkpointId)> reportCheckpoint;
  // The level statistics' BoosterUsage count for a booster name.
  static std::function<void(int boosterName)> boosterUsed;

  // Raised by the level controller with its Load event (the camera's fade listens).
  static Event<> LevelLoad;

  // Safe calls: an unset link does nothing (or answers its default).
  static bool IsPaused() { return isPaused && isPaused(); }
  static void PlayerDead() { if (playerDead) playerDead(); }
  static int CurrentStageNumber() { return currentStageNumber ? currentStageNumber() : -1; }
  static std::optional<glm::vec2> CurrentStageHeight() {
    return currentStageHeight ? currentStageHeight() : std::nullopt;
  }
  static void PlayJumpSound() { if (playJumpSound) playJumpSound(); }
  static void PlayAttackSound() { if (playAttackSound) playAttackSound(); }
  static void SetSlowedPitch(bool slowed) { if (setSlowedPitch) setSlowedPitch(slowed); }
  static void Vibrate(int ms) { if (vibrate) vibrate(ms); }
  static std::vector<int>* ReachedCheckpoints() { return reachedCheckpoints ? reachedCheckpoints() : nullptr; }
  static void ReportCheckpoint(int id) { if (reportCheckpoint) reportCheckpoint(id); }
  // Clears every link (tests).
  static void ResetAll();
};

}  // namespace kf
