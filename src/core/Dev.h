#pragma once
// The developer panel of a level scene, in the developer overlay (--dev, F1):
// add a hammer, a med kit or a shield to the hero's inventory, hurt the hero by
// 25, jump to the next level (the level counts as finished and skipped), and
// the difficulty index (0-based). Without --dev the panel's object switches
// itself off and nothing of it runs.
#include <string>

#include "economy/BoosterData.h"
#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class IHero;

class Dev final : public Component {
 public:
  static constexpr int TakeDamageAmount = 25;

  AssetRef<HammerData> _hammerData;
  AssetRef<MedKitData> _medKitData;
  AssetRef<ShieldData> _shieldData;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnClick_AddHammer();
  void OnClick_AddMedKit();
  void OnClick_AddShield();
  void OnClick_TakeDamage();
  void OnClick_NextLevel();
  void SetDifficultyText(const std::string& text) { _diffText = text; }
  const std::string& DifficultyText() const { return _diffText; }

 private:
  void AddBooster(BoosterName kind, std::shared_ptr<const BoosterData> data);
  void OnDifficultyChanged(int index) { SetDifficultyText(std::to_string(index)); }
  void DrawPanel();
  std::string _diffText;
  int panelToken_ = 0;
  bool attached_ = false;
  ServiceRef<IHero> hero_;
};

}  // namespace kf
