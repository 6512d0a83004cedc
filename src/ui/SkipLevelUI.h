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

namespace kf {

class Button;
class FailureMedKitButton;

class SkipLevelUI final : public Component {
 public:
  static constexpr const char* ContinuePlacement = "RewardAds_ContinueStage";
  static SkipLevelUI* Instance;

  // The hero's booster inventory, reached through the booster subsystem. Unset:
  // the hero owns no med kit.
  struct Links {
    static std::function<int()> medKitCount;
    // Removes the first med kit; false when there was none.
    static std::function<bool()> takeMedKit;
    static void ResetAll();
  };
  using Handler = std::function<void()>;

  Ref<GameObject> panel;
  Ref<Button> _closePanelButton;
  Ref<Button> _skipLevelButton;
  Ref<FailureMedKitButton> _medKitButton;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  Button* ClosePanelButton() const { return _closePanelButton.get(); }
  Button* SkipLevelButton() const { return _skipLevelButton.get(); }
  FailureMedKitButton* MedKitButton() const { return _medKitButton.get(); }

  // The click actions of the close and skip buttons (what Unity calls their
  // listeners): cleared whenever the panel hides.
  void AddCloseAction(Handler h) { closeActions_.push_back(std::move(h)); }
  void AddSkipAction(Handler h) { skipActions_.push_back(std::move(h)); }
  std::size_t closeActionCount() const { return closeActions_.size(); }
  std::size_t skipActionCount() const { return skipActions_.size(); }

  void ShowPanel();
  void HidePanel();
  bool shown() const;

  void OnClick_MedKitBtn();
  void OnClick_GetMedKitForSoftBtn();
  void OnClick_GetMedKitForAdsBtn();
  void GetMedKit_RewardAction();
  void GetMedKit_DismissAction();
  void MedKitButtonOnInitedForAds(FailureMedKitButton& button);
  void MedKitButtonOnInitedForSoft(FailureMedKitButton& button);

 private:
  static void Run(const std::vector<Handler>& actions);
  void OnCloseClicked();
  void OnSkipClicked();
  void ContinueStage();

  std::vector<Handler> closeActions_;
  std::vector<Handler> skipActions_;
};

}  // namespace kf
