#pragma once
// What a chest holds: a component on the item's object that names what the
// item releases (a pickup lying in the stage once the chest opens, or a key).
// Items wait inactive inside their chest; opening the chest sets them free.
#include "economy/BoosterName.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class CoinsPickup;
class Skin;
class HammerPickup;
class HeartPickup;
class Key;
class MedKitPickup;
class ShieldPickup;

class ChestItem : public Component {
 public:
  // The class name a message about the item gives.
  virtual const char* ItemName() const { return "ChestItem"; }
};

// A booster pickup: breaking its chest marks the booster kind as dropped.
class BoosterChestItem : public ChestItem {
 public:
  virtual BoosterName Kind() const = 0;
};

class KeyChestItem final : public ChestItem {
 public:
  Ref<kf::Key> Key;
  void Describe(FieldVisitor& f) override;
  const char* ItemName() const override { return "KeyChestItem"; }
};

class CoinsChestItem final : public ChestItem {
 public:
  Ref<kf::CoinsPickup> CoinsPickup;
  void Describe(FieldVisitor& f) override;
  const char* ItemName() const override { return "CoinsChestItem"; }
};

class HeartChestItem final : public ChestItem {
 public:
  Ref<kf::HeartPickup> HeartPickup;
  void Describe(FieldVisitor& f) override;
  const char* ItemName() const override { return "HeartChestItem"; }
};

class HammerChestItem final : public BoosterChestItem {
 public:
  Ref<kf::HammerPickup> HammerPickup;
  void Describe(FieldVisitor& f) override;
  BoosterName Kind() const override { return BoosterName::Hammer; }
  const char* ItemName() const override { return "HammerChestItem"; }
};

class MedKitChestItem final : public BoosterChestItem {
 public:
  Ref<kf::MedKitPickup> MedKitPickup;
  void Describe(FieldVisitor& f) override;
  BoosterName Kind() const override { return BoosterName::MedKit; }
  const char* ItemName() const override { return "MedKitChestItem"; }
};

class ShieldChestItem final : public BoosterChestItem {
 public:
  Ref<kf::ShieldPickup> ShieldPickup;
  void Describe(FieldVisitor& f) override;
  BoosterName Kind() const override { return BoosterName::Shield; }
  const char* ItemName() const override { return "ShieldChestItem"; }
};

// What an iron chest of the chest screen holds: no pickup in a stage, the
// screen credits it when the chest opens.
enum class CoinType { Soft };

class CoinChestItem final : public ChestItem {
 public:
  CoinType Type = CoinType::Soft;
  int Coins = 0;
  const char* ItemName() const override { return "CoinChestItem"; }
};

class SkinChestItem final : public ChestItem {
 public:
  // A skin of the catalogue (it outlives the screen's items).
  kf::Skin* Skin = nullptr;
  const char* ItemName() const override { return "SkinChestItem"; }
};

}  // namespace kf
