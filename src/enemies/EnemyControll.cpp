#include "enemies/EnemyControll.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/ILevelRun.h"
#include "enemies/Enemy.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/StateSnapshot.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "player/IHeroTarget.h"

namespace kf {

KF_REGISTER_COMPONENT(EnemyControll);

void EnemyControll::Awake() {
  target_ = Services().Ref<IHeroTarget>();
  run_ = Services().Ref<ILevelRun>();
  // Seeded by the frame the stage was made on: a scripted (headless) session
  // replays exactly, while real play differs from try to try.
  random_.seed(0xe11e5u ^ static_cast<unsigned>(Time::frameCount()));
  enemyDead_.Add([this] { ++killed_; });
  // The --state-out snapshot shows the stage's fight.
  Ref<EnemyControll> self(this);
  snapshotToken_ = StateSnapshot::Register("enemies", [self](Json& out) {
    const EnemyControll* c = self.get();
    if (!c) return;
    int attacking = 0;
    for (Enemy* e : c->GetArray()) attacking += e->attackTarget.IsAttack() ? 1 : 0;
    out = Json::object();
    out["alive"] = c->AliveCount();
    out["attacking"] = attacking;
    out["killed"] = c->killed_;
  });
}

void EnemyControll::OnDestroy() {
  if (snapshotToken_) StateSnapshot::Unregister(snapshotToken_);
  snapshotToken_ = 0;
  // The enemies' OnDie handlers hold this controller weakly: they fall silent by themselves.
  enemies_.clear();
}

float EnemyControll::Random01() {
  return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(random_);
}

void EnemyControll::AddEnemy(Enemy& enemy) {
  if (std::any_of(enemies_.begin(), enemies_.end(), [&](const Ref<Enemy>& e) { return e.get() == &enemy; })) return;
  // The subscription outlives the enemy's place in the list: Die leaves the list first, then raises OnDie.
  Ref<EnemyControll> self(this);
  enemy.OnDie().Add([self] {
    if (EnemyControll* c = self.get()) c->enemyDead_();
  });
  enemies_.emplace_back(&enemy);
}

void EnemyControll::RemoveEnemy(Enemy& enemy) {
  const auto it = std::find_if(enemies_.begin(), enemies_.end(), [&](const Ref<Enemy>& e) { return e.get() == &enemy; });
  if (it == enemies_.end()) return;
  enemies_.erase(it);
  // Entries of enemies destroyed without a word go too; they count as gone.
  std::erase_if(enemies_, [](const Ref<Enemy>& e) { return !e; });
  if (enemies_.empty()) enemiesOver_();
}

std::vector<Enemy*> EnemyControll::GetArray() const {
  std::vector<Enemy*> out;
  out.reserve(enemies_.size());
  for (auto& e : enemies_)
    if (Enemy* p = e.get()) out.push_back(p);
  return out;
}

bool EnemyControll::CheckNoEnemy() const { return GetArray().empty(); }

int EnemyControll::EnemiesCount() const {
  int n = 0;
  for (auto& e : enemies_)
    if (Enemy* p = e.get(); p && !p->IsDead()) ++n;
  return n;
}

std::vector<IHeroEnemy*> EnemyControll::LiveEnemies() const {
  std::vector<IHeroEnemy*> out;
  out.reserve(enemies_.size());
  for (auto& e : enemies_)
    if (Enemy* p = e.get(); p && !p->IsDead() && !p->gameObject().IsDestroying() && p->gameObject().activeInHierarchy())
      out.push_back(p);
  return out;
}

void EnemyControll::StartAttacks() {
  for (Enemy* e : GetArray()) {
    e->StartAttack();
    e->SetActiveIKFabrics(true);
  }
}

void EnemyControll::Update() {
  if (ILevelRun* run = run_.get(); run && run->IsPaused()) return;
  IHeroTarget* target = target_.get();
  // By index, re-reading the count: a tick may remove an enemy.
  for (std::size_t i = 0; i < enemies_.size(); ++i)
    if (Enemy* e = enemies_[i].get()) e->UpdateTick(target);
}

}  // namespace kf
