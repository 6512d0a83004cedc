#pragma once
// The hammer: for Duration seconds the hero breaks walls. It appears three
// units above the hero with its effect and flies into the hand in unscaled
// time; the hero shows it as the weapon once it arrives.
//
// What must stay true: deactivating cancels a flight still running, destroys
// the flying hammer and gives the hero back its own weapon; a cancelled flight
// never puts the hammer in the hand afterwards.
#include <memory>

#include "economy/Booster.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TargetRef.h"
#include "platform/time/Task.h"

namespace kf {

class HammerBooster final : public ContinuousBooster {
 public:
  static constexpr float AppearHeight = 3.0f;
  static constexpr float AppearanceVfxLifetime = 3.0f;
  static constexpr int VibrationMs = 200;

  HammerBooster() : ContinuousBooster(BoosterName::Hammer, "HammerBooster") {}
  ~HammerBooster() override;

  // The hammer object on its way to the hand (empty once it arrived or was removed).
  GameObject* FlyingHammer() const { return hammer_.get(); }
  bool Flying() const { return *flying_; }

 protected:
  bool Accepts(const BoosterData& data) const override { return dynamic_cast<const HammerData*>(&data); }
  void DoActivate(IBoosterTarget& target) override;
  void DoDeactivate() override;

 private:
  const HammerData& data() const { return static_cast<const HammerData&>(*Data()); }
  // Moves the hammer from where it is to the hand over `time` unscaled seconds.
  static Task<void> Fly(Ref<GameObject> hammer, TargetRef<IBoosterTarget> target,
                        std::shared_ptr<Template> weapon, float time, CancellationToken token,
                        std::shared_ptr<bool> flying);

  TargetRef<IBoosterTarget> target_;
  Ref<GameObject> hammer_;
  CancellationTokenSource flight_;
  std::shared_ptr<bool> flying_ = std::make_shared<bool>(false);
};

}  // namespace kf
