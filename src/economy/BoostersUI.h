#pragma once
// The level's booster buttons: hammer, med kit (the in-level one and the
// failure panel's) and shield. It keeps each kind's counter, price and offer
// in step with the inventory, the coin balance and the shared cool-down after
// an advertisement reward, shows a kind's button once the kind is owned or
// picked up, and uses a booster when its main button is pressed.
//
// What must stay true: the cool-down lasts GetBoosterForAdsCD seconds of real
// time for all three kinds, across stage loads; while it runs no advertisement
// is offered; a visible button is never hidden by an inventory change; prices
// are looked up from stage 1 on, never on the opening stage.
#include <optional>
#include <vector>

#include "core/GameConfig.h"
#include "economy/BoosterName.h"
#include "economy/BoostersPriceConfig.h"
#include "economy/IBoosterButtons.h"
#include "platform/assets/Asset.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class BoosterBtnUI;
class EventManager;
class IAnalytics;
class IHero;
class IInventory;
class ILevelRun;
class PlayerProfile;
class Stage;

class BoostersUI final : public Component, public IBoosterButtons {
 public:
  static constexpr const char* HammerPickedUpKey = "HammerPickedUp";
  static constexpr const char* MedKitPickedUpKey = "MedKitPickedUp";
  static constexpr const char* ShieldPickedUpKey = "ShieldPickedUp";
  static BoostersUI* Instance;

  Ref<GameObject> _panel;
  std::vector<Ref<BoosterBtnUI>> _medKitBtns;  // the in-level one; the failure panel's joins at run time
  Ref<BoosterBtnUI> _hammerBtn;
  Ref<BoosterBtnUI> _shieldBtn;
  AssetRef<GameConfig> _gameConfig;
  Ref<GameObject> _fingerFtue;
  AssetRef<BoostersPriceConfig> _boostersPriceConfig;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetMedKitBtnActive(bool active);
  void SetHammerBtnActive(bool active);
  void SetShieldBtnActive(bool active);
  void SetPanelActive(bool active);
  void PlayMedKitCounterPulseAnim() { PlayCounterPulse(BoosterName::MedKit); }
  void PlayHammerCounterPulseAnim() { PlayCounterPulse(BoosterName::Hammer); }
  void PlayShieldCounterPulseAnim() { PlayCounterPulse(BoosterName::Shield); }
  BoosterBtnUI* MedKitBtn(int i) const;
  BoosterBtnUI* HammerBtn() const { return _hammerBtn.get(); }
  BoosterBtnUI* ShieldBtn() const { return _shieldBtn.get(); }
  GameObject* FingerFtue() const { return _fingerFtue.get(); }

  // The shared cool-down after an advertisement reward (GetBoosterTimer).
  bool CooldownRunning() const;
  void StartCooldown();
  float CooldownSeconds() const;

  // Everything of one kind brought up to date, or all three.
  void Refresh(BoosterName kind);
  void RefreshAll();
  // A main button was pressed: the kind's first owned booster is used.
  void OnMainClick(BoosterName kind);
  // The stage's prices (from stage 1 on), then a refresh.
  void OnStageInited(Stage& stage);

  // IBoosterButtons.
  void SwitchBoosterButtonsOff() override;
  void ShowPickedUpBoosterButtons() override;
  void SetBoosterButtonActive(BoosterName kind, bool active) override;
  void PlayCounterPulse(BoosterName kind) override;
  std::optional<glm::vec2> ButtonScreenPoint(BoosterName kind) const override;
  void AddMedKitButton(IBoosterButton& button) override;
  void ShowTutorialFinger(bool show) override;

 private:
  // The buttons of a kind (two for the med kit), live ones only; the first is the in-level one.
  std::vector<BoosterBtnUI*> ButtonsOf(BoosterName kind) const;
  std::vector<BoosterBtnUI*> AllButtons() const;
  IInventory* Inventory() const;
  int Coins() const;
  void AttachInventory(IInventory* inventory);
  void OnInventoryChanged();
  void OnCoinsChanged(int, int) { RefreshAll(); }
  // The tutorial's finger shows while it is asked for and the hammer button is visible.
  void PlaceTutorialFinger();

  ServiceRef<IHero> hero_;
  ServiceRef<ILevelRun> run_;
  ServiceRef<IAnalytics> analytics_;
  EventManager* events_ = nullptr;
  IInventory* inventory_ = nullptr;
  EventToken inventoryToken_ = 0;
  EventToken inventoryInitedToken_ = 0;
  PlayerProfile* profile_ = nullptr;
  bool cooldownRunning_ = false;
  bool tutorialFinger_ = false;
  double cooldownUntil_ = 0;
};

}  // namespace kf
