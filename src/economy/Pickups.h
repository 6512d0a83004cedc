#pragma once
// The pickups of a stage: a heart (health), coins (soft coins, given when they
// reach the coin counter) and the hammer, med-kit and shield boosters (added to
// the inventory at contact, then flown to their button).
//
// What must stay true: a heart met at full health changes nothing and stays; a
// coin pickup's own amount is added exactly once, when its flight ends.
#include <optional>

#include "economy/BoosterData.h"
#include "economy/Pickup.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class IAnalytics;
class IBoosterButtons;
class IHudTargets;
class ILevelRun;

class HeartPickup final : public Pickup {
 public:
  int HeartAmount = 1;
  void Describe(FieldVisitor& f) override;

 protected:
  void OnHeroContact(IHero& hero) override;
};

// The coins a coin pickup is worth (assets/config/*.json, "type": "CoinsPickupData").
class CoinsPickupData final : public ConfigAsset {
 public:
  int Coins = 0;
  void Describe(FieldVisitor& f) override { f("Coins", Coins); }
};

class CoinsPickup final : public Pickup {
 public:
  // Where the coins fly while there is no coin counter: near the top right, as a fraction of the screen.
  static constexpr float FallbackTargetX = 0.9f, FallbackTargetY = 0.92f;

  AssetRef<CoinsPickupData> Data;
  float _animTime = 0.6f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  // This pickup's own amount (a chest's roll); the data's value until set.
  int Coins() const { return coins_; }
  void SetCoins(int coins) { coins_ = coins; }

 protected:
  void OnHeroContact(IHero& hero) override;

 private:
  void Arrived();
  int coins_ = 0;
  ServiceRef<ILevelRun> run_;
  ServiceRef<IHudTargets> hud_;
};

// The three booster pickups: one booster of the kind with the pickup's data record.
class BoosterPickup : public Pickup {
 public:
  void Awake() override;
  virtual BoosterName Kind() const = 0;

 protected:
  virtual std::shared_ptr<const BoosterData> PickupData() const = 0;
  virtual float AnimTime() const = 0;
  void OnHeroContact(IHero& hero) override;

 private:
  ServiceRef<ILevelRun> run_;
  ServiceRef<IBoosterButtons> buttons_;
  ServiceRef<IAnalytics> analytics_;
};

class HammerPickup final : public BoosterPickup {
 public:
  AssetRef<kf::HammerData> HammerData;
  float _boosterAnimTime = 0.7f;
  void Describe(FieldVisitor& f) override;
  BoosterName Kind() const override { return BoosterName::Hammer; }

 protected:
  std::shared_ptr<const BoosterData> PickupData() const override { return HammerData.shared(); }
  float AnimTime() const override { return _boosterAnimTime; }
};

class MedKitPickup final : public BoosterPickup {
 public:
  AssetRef<kf::MedKitData> MedKitData;
  float _medKitAnimTime = 0.7f;
  void Describe(FieldVisitor& f) override;
  BoosterName Kind() const override { return BoosterName::MedKit; }

 protected:
  std::shared_ptr<const BoosterData> PickupData() const override { return MedKitData.shared(); }
  float AnimTime() const override { return _medKitAnimTime; }
};

class ShieldPickup final : public BoosterPickup {
 public:
  AssetRef<kf::ShieldData> ShieldData;
  float _boosterAnimTime = 0.7f;
  void Describe(FieldVisitor& f) override;
  BoosterName Kind() const override { return BoosterName::Shield; }

 protected:
  std::shared_ptr<const BoosterData> PickupData() const override { return ShieldData.shared(); }
  float AnimTime() const override { return _boosterAnimTime; }
};

}  // namespace kf
