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
#include "platform/scene/ServiceLocator.h"
#include "platform/scene/Transform.h"

namespace kf {

class LiftDoor;
class IAimHint;
class IAnalytics;
class IAudioCues;
class IBoosterButtons;
class IHero;
class IHud;
class ISkins;

class StartElevator final : public StageEvent {
 public:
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
  void OnCreated() override;
  void CallLoadStage() override;
  void CallLateUpdateStage() override;

  kf::LiftDoor* LiftDoor() const { return _liftDoor.get(); }
  bool started() const { return start; }
  bool entryRunning() const { return entry_.running(); }
  bool heroReleased() const { return released_; }

 private:
  Routine Entry();
  IHero* Hero() const;
  glm::vec3 RidePosition() const;
  int StageIndex() const;

  bool start = false;
  bool released_ = false;
  RoutineHandle entry_;
  // The subsystems a stage's start tells (analytics, HUD, buttons, skins, the aim hint, music).
  ServiceRef<IAimHint> aimHint_;
  ServiceRef<IAnalytics> analytics_;
  ServiceRef<IAudioCues> audio_;
  ServiceRef<IBoosterButtons> boosterButtons_;
  ServiceRef<IHud> hud_;
  ServiceRef<ISkins> skins_;
};

}  // namespace kf
