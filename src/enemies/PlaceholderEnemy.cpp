/*
 * Joins the EnemyRoster service in Awake and leaves it in OnDestroy, skipping either step when no
 * roster is found.
 */
#include "enemies/PlaceholderEnemy.h"

#include "enemies/EnemyRoster.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

KF_REGISTER_COMPONENT(PlaceholderEnemy);

void PlaceholderEnemy::Describe(FieldVisitor& f) {
  f("Health", Health);
  f("StartAttackDelay", StartAttackDelay);
  f("speedAttack", speedAttack);
}

void PlaceholderEnemy::Awake() {
  if (auto* roster = Services().FindService<EnemyRoster>()) roster->Join(*this);
}

void PlaceholderEnemy::OnDestroy() {
  if (auto* roster = Services().FindService<EnemyRoster>()) roster->Leave(*this);
}

void PlaceholderEnemy::TakeDamage(int damage) {
  // Testing before and after the subtraction raises OnDie once: Health 1 with damage 3 becomes -2
  // and dies, and a second hit stops here.
  if (IsDead()) return;
  Health -= damage;
  if (!IsDead()) return;
  onDie_.Invoke();
  gameObject().SetActive(false);
}

}  // namespace kf
