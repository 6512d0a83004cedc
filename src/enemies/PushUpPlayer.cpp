/*
 * Listens to the hits and the death of its enemy, taken from its own object if none is set. A hit
 * vibrates at once and starts the Push routine, which waits before it measures the distance to the
 * hero.
 */
#include "enemies/PushUpPlayer.h"

#include "audio/IVibration.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyMath.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"
#include "player/IHeroTarget.h"

namespace kf {

KF_REGISTER_COMPONENT(PushUpPlayer);

void PushUpPlayer::Describe(FieldVisitor& f) {
  f("enemy", enemy);
  f("Time", Time);
  f("Radius", Radius);
  f("Force", Force);
}

void PushUpPlayer::Awake() {
  hero_ = Services().Ref<IHeroTarget>();
  vibration_ = Services().Ref<IVibration>();
  if (!enemy) enemy = Ref<Enemy>(gameObject().GetComponent<Enemy>());
  if (Enemy* e = enemy.get()) {
    e->OnDie().Add(this, &PushUpPlayer::OnDie);
    e->OnTakeDamage.Add(this, &PushUpPlayer::OnTakeDamage);
    subscribed_ = true;
  }
}

void PushUpPlayer::OnDestroy() {
  if (Enemy* e = enemy.get(); e && subscribed_) {
    e->OnDie().RemoveReceiver(this);
    e->OnTakeDamage.RemoveReceiver(this);
  }
  subscribed_ = false;
}

void PushUpPlayer::OnTakeDamage(int) {
  if (IVibration* v = vibration_.get()) v->Vibrate(VibrationMs);
  // At most one push is pending: a new hit restarts the full wait, so hits closer together than
  // Time end in a single throw.
  StopRoutine(pushupCoroutine_);
  pushupCoroutine_ = StartRoutine(Push());
}

// This cancels a push left from an earlier hit; one started by a later OnTakeDamage is not
// affected.
void PushUpPlayer::OnDie() { StopRoutine(pushupCoroutine_); }

Routine PushUpPlayer::Push() {
  co_await WaitSeconds{Time};
  IHeroTarget* hero = hero_.get();
  Enemy* e = enemy.get();
  if (!hero || !e) co_return;
  const Vec3 away = hero->Position() - e->transform().position();
  // The distance is taken after the wait, so a hero who has moved away in time is spared; exactly
  // Radius counts as outside.
  if (glm::length(away) >= Radius) co_return;
  hero->ThrowBack(enemymath::SafeNormalize(away) * Force);
}

}  // namespace kf
