#pragma once
// Steers the HUD arrow while a stage is played: towards the next checkpoint
// (on the boss stage until the boss dies), else towards the end elevator; small
// and faint far away, full size and opaque at the elevator.
//
// What must stay true: the arrow is hidden at load, on the opening stage, once
// the hero starts the exit, and when the stage unloads.
#include <glm/glm.hpp>

#include "core/StageEvent.h"

namespace kf {

class EndElevator;
class CheckpointSystem;

class StageArrowToElevator final : public StageEvent {
 public:
  static constexpr float MinSize = 80.0f;
  static constexpr float MinAlpha = 0.1f;

  Ref<EndElevator> endElevator;
  glm::vec3 localPositionElevator{0.0f};
  Ref<CheckpointSystem> _checkpointSystem;

  void Describe(FieldVisitor& f) override;
  void CallLoadStage() override;
  void CallLateUpdateStage() override;
  void CallUnLoadStage() override;
  void StopGame();

  bool gamePlaying() const { return gamePlay; }
  float startDistance() const { return startDist; }

  // The arrow's size and alpha for a distance, given the distance at load and
  // the arrow's full width.
  static void SizeAndAlpha(float distance, float startDistance, float fullSize, float& size, float& alpha);

 private:
  glm::vec3 HeroPosition() const;
  glm::vec3 CarPosition() const;

  bool show = false;
  bool gamePlay = false;
  float startDist = 0;
  bool _bossStage = false;
};

}  // namespace kf
