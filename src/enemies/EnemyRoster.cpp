/*
 * Keeps a list of joined enemies and filters it on reading: Live passes over entries that are
 * gone, being destroyed or dead, and both queries build on it. IsDead, StartAttacks and MakeBoss
 * look up components on the object they are given and never consult the list.
 */
#include "enemies/EnemyRoster.h"

#include <algorithm>

#include "enemies/PlaceholderEnemy.h"
#include "platform/scene/GameObject.h"

namespace kf {

void EnemyRoster::Join(PlaceholderEnemy& enemy) {
  // Leaving first keeps a repeated join from listing the enemy twice, and clears out emptied
  // entries.
  Leave(enemy);
  enemies_.emplace_back(enemy, &enemy);
}

void EnemyRoster::Leave(PlaceholderEnemy& enemy) {
  std::erase_if(enemies_, [&](const TargetRef<PlaceholderEnemy>& e) { return !e || e.get() == &enemy; });
}

std::vector<PlaceholderEnemy*> EnemyRoster::Live() const {
  std::vector<PlaceholderEnemy*> out;
  for (auto& e : enemies_)
    if (PlaceholderEnemy* p = e.get(); p && !p->IsDestroying() && !p->IsDead()) out.push_back(p);
  return out;
}

std::vector<IHeroEnemy*> EnemyRoster::LiveEnemies() const {
  std::vector<IHeroEnemy*> out;
  // An inactive enemy is left out here, yet AliveCount still counts it.
  for (PlaceholderEnemy* p : Live())
    if (p->gameObject().activeInHierarchy()) out.push_back(p);
  return out;
}

int EnemyRoster::AliveCount() const { return static_cast<int>(Live().size()); }

bool EnemyRoster::IsDead(const GameObject& enemy) const {
  const auto* e = enemy.GetComponent<PlaceholderEnemy>();
  return e && e->IsDead();
}

void EnemyRoster::StartAttacks(GameObject& root) {
  for (auto* e : root.GetComponentsInChildren<PlaceholderEnemy>()) e->StartAttack();
}

void EnemyRoster::MakeBoss(GameObject& boss, float attackSpeed) {
  if (auto* e = boss.GetComponent<PlaceholderEnemy>()) {
    e->StartAttackDelay = 0;
    if (attackSpeed > 0) e->speedAttack = attackSpeed;
  }
}

}  // namespace kf
