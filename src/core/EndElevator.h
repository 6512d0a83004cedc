#pragma once
// The stage's end elevator. When the hero stands in its entry zone (on the
// boss stage only once the boss is dead) it takes the hero over: the hero is
// made invulnerable, lowered to the floor if it clings to a wall, walks into
// the car, and the car lifts it out of the stage.
//
// What must stay true: the exit runs at most once per stage; the hero cannot be
// hurt from its first step to the end of the lift; a hero with no floor below
// it is never sent on an endless descent.
#include <glm/glm.hpp>

#include "core/StageEvent.h"
#include "platform/events/Event.h"
#include "platform/scene/Transform.h"

namespace kf {

class LiftDoor;
class IHero;

class EndElevator final : public StageEvent {
 public:
  static constexpr const char* IsGrounded = "IsGrounded";
  // Ray length below the hero's position that counts as standing on the floor.
  static constexpr float FloorProbe = 0.905f;
  static constexpr float FloorSearch = 100.0f;
  static constexpr float DescentSpeed = 8.0f;
  static constexpr float WalkInSpeed = 10.0f;

  Event<> PlayerExitFromStage;

  glm::vec2 zoneZ{-1.0f, 1.0f};  // entry zone along world x: (minimum, maximum)
  float posZoneY = 0.0f;
  float maxRadiusToZone = 1.5f;
  float delayToStartElevator = 0.3f;
  Ref<Transform> elevator;
  glm::vec3 startLocalPos{0.0f};
  glm::vec3 endLocalPos{0.0f, 7.5f, 0.0f};
  glm::vec3 _playerFloorOffset{0.0f, 0.05f, 0.0f};
  float timeUp = 1.5f;
  Ref<kf::LiftDoor> _liftDoor;

  void Describe(FieldVisitor& f) override;
  void CallUpdateStage() override;

  kf::LiftDoor* LiftDoor() const { return _liftDoor.get(); }
  bool started() const { return start; }
  bool animating() const { return anim.running(); }
  // The zone test alone (hero set, alive, boss dead, inside the zone, touching a surface).
  bool HeroInZone() const;

 private:
  Routine ExitAnimation();
  IHero* Hero() const;

  bool start = false;
  RoutineHandle anim;
};

}  // namespace kf
