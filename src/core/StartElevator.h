#pragma once
// The stage's start elevator: the car's floor rises out of the ground with the
// hero on it, the door opens, the hero walks out, and control passes to the
// player (except on the opening stage and the boss stage, whose scripts keep
// the hero until their dialogue ends).
//
// What must stay true: the entry starts on the first frame after the stage load
// in which the game is not paused, waits at the raised floor while the game is
// paused, and PlayerExitFromElevatorEvent is raised once per stage.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "core/StageEvent.h"
#include "platform/events/Event.h"
#include "platform/scene/Transform.h"

namespace kf {

class LiftDoor;
class Player;

// The level-start analytics event's values (stages other than the opening one).
struct LevelStartReport {
  int level = 0;
  int stage = 0;
  int location = 0;
  int heroSkin = 0;
  int weaponSkin = 0;
  int config = 0;  // difficulty index + 1
};

class StartElevator final : public StageEvent {
 public:
  // Calls into subsystems built elsewhere (analytics, HUD, booster buttons,
  // chests, skins). Unset links do nothing.
  struct Links {
    static std::function<void(const LevelStartReport&)> reportLevelStart;
    // The hero and weapon skins' ids (0 when there is no skin service).
    static std::function<int()> heroSkinId;
    static std::function<int()> weaponSkinId;
    // Stage 0: the med kit, hammer and shield buttons off.
    static std::function<void()> switchBoosterButtonsOff;
    // Later stages: the buttons of the boosters picked up in this stage's chests on.
    static std::function<void()> showPickedUpBoosterButtons;
    // The HUD's stage progress panel: show now / hide after a delay (seconds).
    static std::function<void()> showStageProgressPanel;
    static std::function<void(float delay)> hideStageProgressPanel;
    static void ResetAll();
  };

  Event<> PlayerExitFromElevatorEvent;

  Ref<Transform> _floor;
  glm::vec3 startElevatorPosLocal{0.0f, -3.0f, 0.0f};
  glm::vec3 endElevatorPosLocal{0.0f};
  glm::vec3 _playerFloorOffset{0.0f, 0.05f, 0.0f};
  float _liftUpTime = 1.2f;
  glm::vec3 moveToPos{0.0f};
  float _playerMoveTime = 0.6f;
  Ref<kf::LiftDoor> _liftDoor;

  void Describe(FieldVisitor& f) override;
  void CallLoadStage() override;
  void CallLateUpdateStage() override;

  kf::LiftDoor* LiftDoor() const { return _liftDoor.get(); }
  bool started() const { return start; }
  bool entryRunning() const { return entry_.running(); }
  bool heroReleased() const { return released_; }

 private:
  Routine Entry();
  Player* Hero() const;
  glm::vec3 RidePosition() const;
  int StageIndex() const;

  bool start = false;
  bool released_ = false;
  RoutineHandle entry_;
};

}  // namespace kf
