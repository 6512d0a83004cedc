#pragma once
// The live enemies of the running game, as the hero's attack test and the level
// flow ask after them. Enemies join when they wake and leave when they go. One
// roster, owned by the composition root.
//
// What must stay true: LiveEnemies never lists a destroyed or dead enemy.
#include <vector>

#include "enemies/IEnemies.h"
#include "platform/scene/TargetRef.h"

namespace kf {

class PlaceholderEnemy;

class EnemyRoster final : public IEnemies {
 public:
  void Join(PlaceholderEnemy& enemy);
  void Leave(PlaceholderEnemy& enemy);

  std::vector<IHeroEnemy*> LiveEnemies() const override;
  int AliveCount() const override;
  bool IsDead(const GameObject& enemy) const override;
  void StartAttacks(GameObject& root) override;
  void MakeBoss(GameObject& boss, float attackSpeed) override;

 private:
  std::vector<PlaceholderEnemy*> Live() const;
  std::vector<TargetRef<PlaceholderEnemy>> enemies_;
};

}  // namespace kf
