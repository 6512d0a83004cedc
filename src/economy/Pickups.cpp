/*
 * Turns the hero's touch into a reward: health at once for a heart, soft coins when the flight to
 * the counter ends, a booster in the inventory before its flight begins. The base class detects
 * the contact and calls OnHeroContact; the overrides here give the reward, choose a screen target
 * and pass FlyToScreenPoint a callback for the arrival. Services are looked up in Awake and tested
 * again at each use, so a missing interface costs an effect or a target, not a crash.
 */
#include "economy/Pickups.h"

#include "core/ILevelRun.h"
#include "economy/IBooster.h"
#include "economy/IBoosterButtons.h"
#include "economy/IInventory.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/input/Input.h"
#include "player/IHero.h"
#include "services/IAnalytics.h"
#include "ui/IHudTargets.h"

namespace kf {

// BoosterPickup is left out because it is abstract: Kind, PickupData and AnimTime are pure there.
KF_REGISTER_COMPONENT(HeartPickup);
KF_REGISTER_COMPONENT(CoinsPickup);
KF_REGISTER_COMPONENT(HammerPickup);
KF_REGISTER_COMPONENT(MedKitPickup);
KF_REGISTER_COMPONENT(ShieldPickup);
KF_REGISTER_CONFIG(CoinsPickupData);

// ---- heart ----

void HeartPickup::Describe(FieldVisitor& f) {
  Pickup::Describe(f);
  f("HeartAmount", HeartAmount);
}

void HeartPickup::OnHeroContact(IHero& hero) {
  // At full health the heart stays for later.
  if (hero.Health() == hero.MaxHealth()) return;
  hero.SetHealth(hero.Health() + HeartAmount);
  hero.AddPickedHeart();
  PlayParticles();
  PlayPickupSound();
  // There is no flight to hide the heart at its end, so it disappears here; with its collider off
  // it cannot heal a second time.
  SetRenderersEnabled(false);
  SetColliderEnabled(false);
}

// ---- coins ----

void CoinsPickup::Describe(FieldVisitor& f) {
  Pickup::Describe(f);
  f("Data", Data);
  f("_animTime", _animTime);
}

void CoinsPickup::Awake() {
  Pickup::Awake();
  // An amount set before Awake survives because it is not zero, and one set afterwards simply
  // replaces the data's value, so a chest may call SetCoins on either side of Awake.
  if (coins_ == 0 && Data) coins_ = Data->Coins;
  run_ = Services().Ref<ILevelRun>();
  hud_ = Services().Ref<IHudTargets>();
}

void CoinsPickup::OnHeroContact(IHero&) {
  PlayParticles();
  // On a 1000 by 500 screen the fallback is (900, 460); the counter's own position replaces it
  // when the HUD is there.
  glm::vec2 target(Screen::width() * FallbackTargetX, Screen::height() * FallbackTargetY);
  if (IHudTargets* hud = hud_.get()) target = hud->CoinIconScreenPoint();
  FlyToScreenPoint(target, _animTime, [this] { Arrived(); });
  PlayPickupSound();
  SetColliderEnabled(false);
}

// The balance is read on landing, not at contact, so overlapping flights add up: from 20 coins,
// two pickups of 5 give 25 and then 30. With no run or profile nothing is added, but the pickup is
// still hidden.
void CoinsPickup::Arrived() {
  if (ILevelRun* run = run_.get())
    if (PlayerProfile* profile = run->Profile()) profile->SetSoftCoins(profile->SoftCoins() + coins_);
  SetRenderersEnabled(false);
}

// ---- boosters ----

void BoosterPickup::Awake() {
  Pickup::Awake();
  run_ = Services().Ref<ILevelRun>();
  buttons_ = Services().Ref<IBoosterButtons>();
  analytics_ = Services().Ref<IAnalytics>();
}

// The inventory comes first because it is the step that can fail: returning there leaves the
// collider on and the reward unreported. Since the booster is owned from contact, the flight is
// only for show.
void BoosterPickup::OnHeroContact(IHero& hero) {
  const BoosterName kind = Kind();
  IInventory* inv = hero.Inventory();
  auto booster = inv ? inv->AddNew(kind, PickupData()) : nullptr;
  if (!booster) {
    Log::Error(gameObject().name, ": no ", BoosterNameText(kind), " for the hero (no inventory or no data record)");
    return;  // nothing taken: the pickup stays
  }
  if (IAnalytics* a = analytics_.get())
    a->ReportPerksBuy(run_ ? run_->LevelNumber() : 0, run_ ? run_->StageIndex() : 0, booster->Data()->BoosterName,
                      PerkPurchase::Free);
  IBoosterButtons* buttons = buttons_.get();
  if (buttons) buttons->SetBoosterButtonActive(kind, true);
  PlayParticles();
  glm::vec2 target(Screen::width() * 0.95f, Screen::height() * 0.5f);
  if (buttons)
    if (auto p = buttons->ButtonScreenPoint(kind)) target = *p;
  // The buttons service is fetched again on arrival, as it may have gone during the flight.
  FlyToScreenPoint(target, AnimTime(), [this, kind] {
    if (IBoosterButtons* b = buttons_.get()) b->PlayCounterPulse(kind);
    SetRenderersEnabled(false);
  });
  PlayPickupSound();
  SetColliderEnabled(false);
}

void HammerPickup::Describe(FieldVisitor& f) {
  Pickup::Describe(f);
  f("HammerData", HammerData);
  f("_boosterAnimTime", _boosterAnimTime);
}

void MedKitPickup::Describe(FieldVisitor& f) {
  Pickup::Describe(f);
  f("MedKitData", MedKitData);
  f("_medKitAnimTime", _medKitAnimTime);
}

void ShieldPickup::Describe(FieldVisitor& f) {
  Pickup::Describe(f);
  f("ShieldData", ShieldData);
  f("_boosterAnimTime", _boosterAnimTime);
}

}  // namespace kf
