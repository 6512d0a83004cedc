#pragma once
// The stage's enemy list: enemies join before their first frame and leave when
// they die or go; every frame (unless the game is paused) each one takes its
// tick against the hero. It announces each death (EnemyDead) and the moment the
// list runs empty (EnemiesOver). One per stage, on the stage's root; while it
// lives it is the game's IEnemies.
//
// What must stay true: for the last enemy of a stage EnemiesOver comes before
// its EnemyDead; an enemy is in the list at most once; the list is re-read on
// every step of the tick (an enemy may die and leave during another's tick).
#include <random>
#include <vector>

#include "enemies/IEnemies.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Enemy;
class IHeroTarget;
class ILevelRun;

class EnemyControll final : public Component, public IEnemies {
 public:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void AddEnemy(Enemy& enemy);
  void RemoveEnemy(Enemy& enemy);
  // A copy of the list, live entries only.
  std::vector<Enemy*> GetArray() const;
  bool CheckNoEnemy() const;
  int EnemiesCount() const;
  // The hero the enemies aim at, or null while there is none.
  IHeroTarget* target() const { return target_.get(); }
  // Uniform in [0, 1], both ends included, from the stage's own generator.
  float Random01();

  // The list as the hero and the level flow see it (IEnemies).
  std::vector<IHeroEnemy*> LiveEnemies() const override;
  int AliveCount() const override { return EnemiesCount(); }
  void StartAttacks() override;
  Event<>& EnemyDead() override { return enemyDead_; }
  Event<>& EnemiesOver() override { return enemiesOver_; }

 private:
  std::vector<Ref<Enemy>> enemies_;
  Event<> enemyDead_;
  Event<> enemiesOver_;
  ServiceRef<IHeroTarget> target_;
  ServiceRef<ILevelRun> run_;
  std::mt19937 random_;
  int killed_ = 0;
  int snapshotToken_ = 0;
};

}  // namespace kf
