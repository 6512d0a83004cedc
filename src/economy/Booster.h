#pragma once
// The booster family: Booster (the single-use base), ContinuousBooster (the
// timed ones) and, in their own files, HammerBooster, MedKitBooster and
// ShieldBooster. Boosters are plain objects held by the inventory through
// shared pointers, so a booster that leaves the inventory while it raises its
// own event stays alive until the event is over.
//
// What must stay true: ChildType is the concrete class name and the stored
// form's discriminator; a booster takes only its own kind's data record.
#include <memory>
#include <optional>
#include <string>

#include "economy/BoosterData.h"
#include "economy/IBooster.h"

namespace kf {

class Booster : public IBooster, public std::enable_shared_from_this<Booster> {
 public:
  // The class text of the booster buttons and the store is this prefix and a class name.
  static constexpr const char* TypeNamespace = "Game.Boosters.";
  static constexpr const char* UnknownTypeMessage = "Невозможно получить тип.";

  // The kind of a class name ("HammerBooster"), or nothing.
  static std::optional<BoosterName> GetNameByType(const std::string& childType);
  // The kind of a full class name ("Game.Boosters.HammerBooster"), or nothing.
  static std::optional<BoosterName> TypeFromFullName(const std::string& fullName);
  // The class name of a kind.
  static const char* ClassName(BoosterName kind);
  // A new booster of a kind, without data.
  static std::shared_ptr<Booster> Create(BoosterName kind);

  // Gives the booster its data record; false (nothing changed) when the record
  // is not of this kind's data class.
  bool SetData(std::shared_ptr<const BoosterData> data);

  BoosterName Kind() const final { return kind_; }
  const std::string& ChildType() const final { return childType_; }
  const BoosterData* Data() const final { return data_.get(); }
  const std::shared_ptr<const BoosterData>& SharedData() const { return data_; }
  bool IsActivated() const final { return activated_; }
  bool IsTimed() const override { return false; }
  bool IsWorking() const override { return false; }
  float CurrentDuration() const override { return 0; }
  float Duration() const override { return 0; }

  // Each holds the booster alive while it runs; a booster without data does nothing.
  void Activate(IBoosterTarget& target) final;
  void Deactivate() final;
  void Tick(float deltaTime) final;

  Event<IBooster&>& OnActivated() final { return onActivated_; }
  Event<IBooster&>& OnDeactivated() final { return onDeactivated_; }

 protected:
  Booster(BoosterName kind, std::string childType) : kind_(kind), childType_(std::move(childType)) {}
  virtual bool Accepts(const BoosterData& data) const = 0;
  virtual void DoActivate(IBoosterTarget& target) = 0;
  virtual void DoDeactivate() = 0;
  virtual void DoTick(float deltaTime) = 0;
  // Sets IsActivated and raises OnActivated; clears it and raises OnDeactivated.
  void MarkActivated();
  void MarkDeactivated();
  // A short vibration of the phone, through the hero's services.
  static void Vibrate(IBoosterTarget& target, int milliseconds);

 private:
  BoosterName kind_;
  std::string childType_;
  std::shared_ptr<const BoosterData> data_;
  bool activated_ = false;
  Event<IBooster&> onActivated_;
  Event<IBooster&> onDeactivated_;
};

class ContinuousBooster : public Booster {
 public:
  bool IsTimed() const final { return true; }
  // True while the ticked time is strictly below the data's Duration.
  bool IsWorking() const final { return currentDuration_ < Duration(); }
  float CurrentDuration() const final { return currentDuration_; }
  float Duration() const final;

 protected:
  using Booster::Booster;
  // While activated: counts ticked time while working, otherwise deactivates.
  // The time is never reset: a booster is used once.
  void DoTick(float deltaTime) override;

 private:
  float currentDuration_ = 0;
};

}  // namespace kf
