#pragma once
// The failure panel, offered two seconds after the hero dies: continue on the
// spot with a med kit (owned, bought for coins, or for a rewarded
// advertisement), skip the stage for an advertisement, or close, which gives
// the level up.
//
// What must stay true: hiding the panel drops every handler of the skip and
// close buttons, so each death's handlers are the only ones attached; a press
// runs the handlers attached when it happened, even though the first of them
// hides the panel; nothing continues the stage unless a med kit was really
// taken, paid for, or earned.
#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "ui/IFailurePanel.h"

namespace kf {

class Button;
class IAdPanel;
class IBoosterButton;
class IBoosterButtons;
class IHero;
class ILevelRun;

class SkipLevelUI final : public Component, public IFailurePanel {
 public:
  static constexpr const char* ContinuePlacement = "RewardAds_ContinueStage";
  static SkipLevelUI* Instance;

  using Handler = std::function<void()>;

  Ref<GameObject> panel;
  Ref<Button> _closePanelButton;
  Ref<Button> _skipLevelButton;
  // A med-kit booster button: the booster buttons keep its count and price, the panel wires its clicks.
  Ref<IBoosterButton> _medKitButton;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  Button* ClosePanelButton() const { return _closePanelButton.get(); }
  Button* SkipLevelButton() const { return _skipLevelButton.get(); }
  IBoosterButton* MedKitButton() const { return _medKitButton.get(); }

  // The click actions of the close and skip buttons (what Unity calls their
  // listeners): cleared whenever the panel hides.
  void AddCloseAction(Handler h) override { closeActions_.push_back(std::move(h)); }
  void AddSkipAction(Handler h) override { skipActions_.push_back(std::move(h)); }
  std::size_t closeActionCount() const { return closeActions_.size(); }
  std::size_t skipActionCount() const { return skipActions_.size(); }

  void ShowPanel() override;
  void HidePanel() override;
  bool shown() const;

  void OnClick_MedKitBtn();
  void OnClick_GetMedKitForSoftBtn();
  void OnClick_GetMedKitForAdsBtn();
  void GetMedKit_RewardAction();
  void GetMedKit_DismissAction();
  void MedKitButtonOnInitedForAds(IBoosterButton& button);
  void MedKitButtonOnInitedForSoft(IBoosterButton& button);

 private:
  static void Run(const std::vector<Handler>& actions);
  void OnCloseClicked();
  void OnSkipClicked();
  void ContinueStage();
  // The med kits the hero owns (0 without an inventory); TakeMedKit removes one.
  int MedKits() const;
  bool TakeMedKit();

  std::vector<Handler> closeActions_;
  std::vector<Handler> skipActions_;
  // The run to continue, the hero whose med kits pay, the advertisement panel.
  ServiceRef<ILevelRun> run_;
  ServiceRef<IHero> hero_;
  ServiceRef<IAdPanel> adPanel_;
  ServiceRef<IBoosterButtons> boosterButtons_;
};

}  // namespace kf
