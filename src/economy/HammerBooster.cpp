/*
 * Gives the hero wall breaking at once and sends the hammer to the hand in a coroutine that
 * deactivation or destruction cancels. DoActivate empties the hand, Fly fills it on arrival, and
 * DoDeactivate takes back both the hammer and the ability.
 */
#include "economy/HammerBooster.h"

#include <algorithm>

#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "player/IBoosterTarget.h"

namespace kf {

HammerBooster::~HammerBooster() {
  // A flight still waiting for its next frame ends quietly.
  flight_.Cancel();
}

void HammerBooster::DoActivate(IBoosterTarget& target) {
  const HammerData& d = data();
  target_ = TargetRef<IBoosterTarget>(target.BoosterTargetComponent(), &target);
  target.SetCanBreakWalls(true);
  target.ShowWeapon(nullptr);
  const Vec3 at = target.Position() + Vec3(0, AppearHeight, 0);
  if (d.AppearanceVfx)
    if (GameObject* fx = Instantiate(*d.AppearanceVfx, at, Quat(1, 0, 0, 0))) Destroy(fx, AppearanceVfxLifetime);
  if (d.WeaponSkin) hammer_ = Ref<GameObject>(Instantiate(*d.WeaponSkin, at, QuatFromEuler(d.Rotation)));
  // Fly is static and gets everything by value, shared flag included, so it can outlive the
  // booster without touching it.
  Fly(hammer_, target_, d.WeaponSkin.shared(), d.AnimTime, flight_.Token(), flying_).Forget();
  Vibrate(target, VibrationMs);
  MarkActivated();
}

Task<void> HammerBooster::Fly(Ref<GameObject> hammer, TargetRef<IBoosterTarget> target,
                              std::shared_ptr<Template> weapon, float time, CancellationToken token,
                              std::shared_ptr<bool> flying) {
  *flying = true;
  try {
    const Vec3 start = hammer ? hammer->transform().position() : Vec3(0.0f);
    // With a time of 0.5 and t at 0.25 the hammer is halfway to the slot, which is read again each
    // frame because the hero moves. A time of 0 skips the loop and arrives at once.
    for (float t = 0; t < time;) {
      IBoosterTarget* hero = target.get();
      if (!hero) break;
      if (GameObject* h = hammer.get())
        h->transform().SetPosition(start + (hero->WeaponSlotPosition() - start) * std::clamp(t / time, 0.0f, 1.0f));
      // Unscaled: slow motion does not slow the hammer down.
      t += Time::unscaledDeltaTime();
      co_await Yield(token);
    }
  } catch (const TaskCanceled&) {
    // Deactivated on the way: the hammer is gone and never reaches the hand.
    *flying = false;
    co_return;
  }
  *flying = false;
  Destroy(hammer);
  if (IBoosterTarget* hero = target.get()) hero->ShowWeapon(std::move(weapon));
}

void HammerBooster::DoDeactivate() {
  // Cancelled before the hammer is destroyed, so the flight cannot go on to show it in the hand.
  flight_.Cancel();
  *flying_ = false;
  Destroy(hammer_);
  hammer_ = Ref<GameObject>();
  if (IBoosterTarget* hero = target_.get()) {
    hero->SetCanBreakWalls(false);
    hero->ShowCurrentWeapon();
  }
  MarkDeactivated();
}

}  // namespace kf
