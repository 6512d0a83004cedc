#pragma once
// One floor of a building: the behaviour on a stage template's root. It knows
// the elevators, the boss places, the surfaces the colour scheme repaints and
// the stage-bound behaviours it drives. It is finished when the boss (if any)
// is dead and the hero stands within 2.3 units of the end elevator.
//
// What must stay true: StageComplete is raised at most once per stage instance.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/StageColorScheme.h"
#include "core/StageEvent.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/scene/TargetRef.h"

namespace kf {

class BaseLevel;
class IBreakable;
class IEnemies;
class IHero;
class IHeroChest;

class Stage final : public Component {
 public:
  static constexpr float CompletionDistance = 2.3f;

  Event<bool> StageComplete;
  float widthStage = 30.0f;
  glm::vec2 hegihtStage{0.0f, 10.0f};
  Ref<Transform> startElevator;
  Ref<Transform> endElevator;
  std::vector<Ref<GameObject>> Wallstripes, Walls, Floor, ElevatorDoors, ElevatorFrames, Balks, Windows;
  Ref<GameObject> Background;
  Ref<Transform> BossPlace;
  Ref<Transform> NarrativeBossPlace;
  kf::EnvVisualType EnvVisualType = kf::EnvVisualType::City;
  std::vector<Ref<StageEvent>> stageEvents;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Called by the level controller right after instantiation.
  void InitStage(GameObject* player);
  // Called by the level controller just before it destroys the stage.
  void DisableStage();
  bool IsBossDead() const;
  float GetDistToEnd() const;
  glm::vec2 GetWidth() const;
  // World x of the inner faces of the stage's "Borders/Left" and "Borders/Right"
  // (the building's side walls); nothing for a stage made without them.
  std::optional<glm::vec2> HorizontalSpan() const;
  void SingletonOnEnemyDead();
  void EnemyKillOnStage();

  GameObject* PlayerStage() const { return playerStage_.get(); }
  // The breakables found when the stage was created that still exist.
  std::vector<IBreakable*> Breakables() const;
  bool stageCompleted() const { return stageCompleted_; }
  bool enemyOver() const { return enemyOver_; }
  // The chests collected when the stage was initialised that still exist.
  std::vector<IHeroChest*> Chests() const;
  // The controller playing this stage (set by it before InitStage).
  void SetLevel(BaseLevel* level);

 private:
  Ref<GameObject> playerStage_;
  Ref<BaseLevel> level_;
  IHero* Hero() const;
  void ClearBrokenDebris();
  void CollectChests();
  void AttachEnemies();
  void DetachEnemies();
  std::vector<TargetRef<IBreakable>> breakables_;
  std::vector<TargetRef<IHeroChest>> chests_;
  ServiceRef<IEnemies> enemies_;
  IEnemies* attachedEnemies_ = nullptr;  // the list SingletonOnEnemyDead and EnemyKillOnStage hear
  EventToken attachedToken_[2] = {0, 0};
  bool enemyOver_ = false;
  bool stageCompleted_ = false;
};

}  // namespace kf
