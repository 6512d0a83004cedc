#include "core/StageArrowToElevator.h"

#include <algorithm>

#include "core/ArrowToElevator.h"
#include "core/BaseLevel.h"
#include "core/CheckpointSystem.h"
#include "core/EndElevator.h"
#include "core/GameHandler.h"
#include "core/Stage.h"
#include "platform/assets/ComponentRegistry.h"

namespace kf {
namespace {
// The arrow's centre above the hero's centre: above his head (0.95 up) by more
// than the arrow's half length at full size (170 canvas units, about 0.7 of a
// unit through the level camera), so no turn lays it over him.
constexpr float kArrowAboveHero = 2.0f;
}  // namespace

KF_REGISTER_COMPONENT(StageArrowToElevator);

void StageArrowToElevator::Describe(FieldVisitor& f) {
  f("endElevator", endElevator);
  f("localPositionElevator", localPositionElevator);
  f("_checkpointSystem", _checkpointSystem);
}

glm::vec3 StageArrowToElevator::HeroPosition() const {
  GameObject* hero = stage() ? stage()->PlayerStage() : nullptr;
  return hero ? hero->transform().position() : glm::vec3(0.0f);
}

glm::vec3 StageArrowToElevator::CarPosition() const {
  if (!endElevator) return localPositionElevator;
  return endElevator->elevator ? endElevator->elevator->position() : endElevator->transform().position();
}

void StageArrowToElevator::SizeAndAlpha(float distance, float startDistance, float fullSize, float& size,
                                        float& alpha) {
  // A hero that starts at the car (no distance to cover) sees the arrow at full strength.
  const float f = startDistance > 1e-4f ? 1.0f - distance / startDistance : 1.0f;
  size = std::clamp(f * fullSize, std::min(MinSize, fullSize), fullSize);
  alpha = std::clamp(f, MinAlpha, 1.0f);
}

void StageArrowToElevator::CallLoadStage() {
  if (ArrowToElevator::Singleton) ArrowToElevator::Singleton->Hide();
  GameHandler* gh = GameHandler::Singleton;
  BaseLevel* level = gh ? gh->Level() : nullptr;
  gamePlay = !level || level->CurrStageNumber() != 0;
  _bossStage = stage() && !stage()->IsBossDead();
  if (endElevator) {
    endElevator->PlayerExitFromStage.Remove(this, &StageArrowToElevator::StopGame);
    endElevator->PlayerExitFromStage.Add(this, &StageArrowToElevator::StopGame);
  }
  startDist = glm::distance(HeroPosition(), CarPosition());
}

void StageArrowToElevator::CallLateUpdateStage() {
  if (!gamePlay) return;
  ArrowToElevator* arrow = ArrowToElevator::Singleton;
  if (!arrow) return;
  show = true;
  const glm::vec3 hero = HeroPosition();
  float size = 0, alpha = 0;
  SizeAndAlpha(glm::distance(hero, CarPosition()), startDist, arrow->StartSize.x, size, alpha);
  arrow->SetSize(size, size);
  arrow->SetAlpha(alpha);

  glm::vec3 direction = localPositionElevator - hero;
  const bool bossDown = _bossStage && stage() && stage()->IsBossDead();
  if (!bossDown && _checkpointSystem)
    if (Checkpoint* next = _checkpointSystem->NextCheckpoint()) direction = next->transform().position() - hero;
  arrow->SetPositionAndDirect(direction);
  // Over the hero's head, clear of him whichever way it turns: a fixed spot on
  // the screen crossed his body wherever the camera held him off-centre.
  // Under his feet when he flies so high that it would not fit above.
  arrow->PlaceOver(hero + glm::vec3(0.0f, kArrowAboveHero, 0.0f), hero - glm::vec3(0.0f, kArrowAboveHero, 0.0f));
  arrow->Show();
}

void StageArrowToElevator::StopGame() {
  gamePlay = false;
  if (ArrowToElevator::Singleton) ArrowToElevator::Singleton->Hide();
}

void StageArrowToElevator::CallUnLoadStage() {
  if (endElevator) endElevator->PlayerExitFromStage.Remove(this, &StageArrowToElevator::StopGame);
  if (show && ArrowToElevator::Singleton) ArrowToElevator::Singleton->Hide();
}

}  // namespace kf
