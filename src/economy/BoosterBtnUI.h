#pragma once
// One booster button of the level: the main button uses an owned booster; with
// none owned it offers one for soft coins (used at once) or for a rewarded
// advertisement; the counter shows how many are owned, and while a hammer or
// shield runs a radial fill drains with its time left.
//
// What must stay true: coins are taken only when a booster of the button's
// kind is really added; a reward adds one booster and starts the shared
// cool-down; the fill belongs to a booster that is actually running.
#include <memory>
#include <optional>
#include <string>

#include "economy/BoosterData.h"
#include "economy/IBoosterButton.h"
#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Animator;
class Button;
class Image;
class Text;
class BoostersUI;
class IAdPanel;
class IAnalytics;
class IBooster;
class IHero;
class IInventory;
class ILevelRun;

class BoosterBtnUI final : public Component, public IBoosterButton {
 public:
  static constexpr const char* AdsPlacementFormat = "RewardAd{0}";

  Ref<kf::Button> Button;
  Ref<kf::Button> GetBoosterForAdsBtn;
  Ref<kf::Button> GetBoosterForSoftBtn;
  Ref<Text> _getBoosterForSoftText;
  std::string BoosterTypeName;  // "HammerBooster", "MedKitBooster" or "ShieldBooster"
  AssetRef<kf::BoosterData> BoosterData;
  Ref<Text> CounterText;
  Ref<GameObject> CounterPanel;
  Ref<Animator> CounterAnim;  // trigger "Pulse"
  Ref<GameObject> ProgressPanel;
  Ref<Image> ProgressImage;
  // Set at each stage start from the price table; the authored value stands until then.
  int BoosterPrice = 0;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The kind named by "Game.Boosters." + BoosterTypeName (resolved on creation, or on
  // first ask for a button that has not been shown yet).
  std::optional<BoosterName> Kind() const;
  // The shown booster is a hammer or shield that is running.
  bool BoosterIsActive() const;
  // Shows a booster as this button's running one (a timed one drives the fill).
  void SetBooster(const std::shared_ptr<IBooster>& booster);
  std::shared_ptr<IBooster> ShownBooster() const { return booster_.lock(); }
  void SetBoosterForSoftText(const std::string& text);
  void SetCounterText(int count);
  void SetCounterPanelVisible(bool visible);
  void SetMainClickable(bool clickable);
  void PlayCounterPulse();
  // The panel whose cool-down this button's advertisement starts and respects.
  void SetOwner(BoostersUI* owner) { owner_ = owner; }

  // The purchase actions bound on creation (a screen may rebind them).
  void OnClick_GetBoosterForAds();
  void GetBoosterForAds_RewardAction();
  void GetBoosterForAds_DismissAction();
  void OnClick_GetBoosterForSoft();

  // IBoosterButton.
  GameObject& ButtonObject() override { return gameObject(); }
  kf::Button* MainButton() const override { return Button.get(); }
  kf::Button* AdsButton() const override { return GetBoosterForAdsBtn.get(); }
  kf::Button* SoftButton() const override { return GetBoosterForSoftBtn.get(); }
  int Price() const override { return BoosterPrice; }
  void ShowCount(int count) override;
  bool IsInited() const override { return inited_; }
  Event<IBoosterButton&>& OnInited() override { return onInited_; }

 private:
  void OnShownActivated(IBooster& booster);
  void OnShownDeactivated(IBooster& booster);
  void Unsubscribe();
  bool CooldownRunning() const;
  IInventory* Inventory() const;
  // The kind and the data that fit it, or nothing (logged with the Part's message).
  bool CanMakeBooster() const;

  mutable std::optional<BoosterName> kind_;
  mutable bool kindResolved_ = false;
  std::weak_ptr<IBooster> booster_;
  BoostersUI* owner_ = nullptr;
  bool inited_ = false;
  Event<IBoosterButton&> onInited_;
  ServiceRef<IHero> hero_;
  ServiceRef<ILevelRun> run_;
  ServiceRef<IAdPanel> adPanel_;
  ServiceRef<IAnalytics> analytics_;
};

}  // namespace kf
