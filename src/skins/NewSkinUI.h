#pragma once
// The new-skin screen shown between stages: a bar and a percentage that grow
// stage by stage from the previous offer of the sequence to the next, and
// once the bar is full, the skin for a rewarded advertisement (keep it) or
// declined (lose it). A declined skin is skipped; once the offer reaches the
// last skin of the sequence not yet unlocked, the skipped ones come round
// again. A won skin is worn at once and shown on the after-reward panel.
//
// One per level scene (the first keeps Instance; a later copy destroys itself).
//
// What must stay true: nothing is unlocked or skipped unless the advertisement
// rewarded or the player declined; a dismissed or unavailable advertisement
// leaves the skin on offer; every way of closing goes on with the next stage;
// the bar animates once per finished stage, from the last stage's value.
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "skins/INewSkinScreen.h"

namespace kf {

class Button;
class Image;
class Text;
class IAdPanel;
class IAnalytics;
class IHero;
class ILevelRun;
class ISkinCatalog;
class ISkinRewardPanel;
class ITranslator;
class ISkinService;
class ITimeControl;

class NewSkinUI final : public Component, public INewSkinScreen {
 public:
  static constexpr const char* KeepPlacement = "RewardAds_BattlePassSkin";
  static constexpr float ProgressAnimationTime = 0.5f;
  static constexpr float LoseItButtonDelay = 2.0f;
  static NewSkinUI* Instance;

  Ref<GameObject> newSkinPanel;
  Ref<GameObject> inProgressPanel;
  Ref<GameObject> skinAvailablePanel;
  std::vector<Ref<Text>> headersText;
  std::vector<Ref<Image>> skinImages;
  std::vector<Ref<Image>> progressImages;
  Ref<Image> lockSkinImage;
  std::vector<Ref<Text>> progressTexts;
  Ref<Button> loseItButton;
  Ref<Button> _continueButton;
  Ref<Button> _getSkinBtn;

  bool ProgressAnimationShown = false;
  bool NeedProgressAnimation = false;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // INewSkinScreen.
  bool IsNewSkin() override;
  void ShowWithDelayIfSkin(float delay) override;
  void SetActive(bool active) override;
  void ArmProgressAnimation() override;
  bool Shown() const override;
  Skin* CurrentSkin() const override { return currentSkin; }
  int LastOfferStage() const override;

  void UpdatePanel();
  // The buttons (public for the tests and the layout's own wiring).
  void OnLoseIt();
  void OnKeepIt();
  void OnContinue() { SetActive(false); }

  // What the bar shows now (0..1).
  float progress() const { return progress_; }
  bool progressAnimating() const { return progressRoutine_.running(); }

 private:
  Routine ShowAfter(float delay);
  Routine ProgressAnimation(float start, float target, float time);
  Routine ShowLoseItLater();
  void ShowProgress(float p);
  void ShowAvailableView();
  void KeepItReward();
  void NewCycleReset(bool taken);
  void Unpause();
  void ShowOnRewardPanel(const std::string& header);
  int Level() const;
  int StageNumber() const;

  Skin* currentSkin = nullptr;
  float progress_ = 0;
  RoutineHandle progressRoutine_;
  RoutineHandle loseItRoutine_;
  RoutineHandle showRoutine_;
  EventToken rewardHiddenToken_ = 0;

  ServiceRef<ILevelRun> run_;
  ServiceRef<ITimeControl> timeControl_;
  ServiceRef<ISkinCatalog> catalogue_;
  ServiceRef<ISkinService> skinService_;
  ServiceRef<IAdPanel> adPanel_;
  ServiceRef<IAnalytics> analytics_;
  ServiceRef<IHero> hero_;
  ServiceRef<ISkinRewardPanel> rewardPanel_;
  ServiceRef<ITranslator> translator_;
};

}  // namespace kf
