#pragma once
// The spine of a level run: one per level scene. It owns the run's player
// profile and queue of game events, listens to the level controller for
// finished stages and levels, and turns the hero's death into the failure
// sequence with its three outcomes (continue, skip, lose).
//
// What must stay true: the first handler of a scene keeps the Singleton and a
// later one destroys its own object; a skipped stage is never reported as a
// win, never changes the difficulty and never asks for an interstitial.
#include <memory>
#include <string>

#include "core/EventGame.h"
#include "core/GameConfig.h"
#include "core/GameEvents.h"
#include "core/ILevelRun.h"
#include "core/LevelFinishStats.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class BaseLevel;
class IAdPanel;
class IAnalytics;
class IAudioCues;
class IDifficulty;
class IEnemies;
class IFailurePanel;
class IHero;
class IHud;
class ISkinService;
class ISkins;
class IStageCompleteScreen;

class GameHandler final : public Component, public ILevelRun {
 public:
  static GameHandler* Singleton;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  GameEventHandler* EventHandler() const { return eventHandler_.get(); }
  BaseLevel* Level() const { return levelControll.get(); }
  GameObject* Player() const { return player.get(); }
  // The hero component on the Player object, if it has one.
  IHero* Hero() const;
  kf::PlayerProfile* PlayerProfile() const { return playerProfile_.get(); }
  kf::LevelFinishStats* LevelFinishStats() { return &levelFinishStats_; }
  const GameConfig& Config() const;
  FailedLevel* CurrentFailedLevel() const { return failedLevel.get(); }
  // Longest wait for the exit ride before the next stage loads anyway (seconds, real time).
  static constexpr float MaxExitRideWait = 6.0f;

  void PlayerDead() override;
  void ContinueStage(bool withAds) override;
  void SkipStage();
  void LevelPassedWithDelay(float delay);
  void DeactivateBoosters();

  // Attached to the level controller's events.
  void StageComplete(bool skip);
  void OnStageCompleted(bool skip);
  void LevelComplete(bool skip);
  void OnLevelCompleted(bool skip);

  // The number in a stage template's name after "Location " or "Location_p_"; -1 (logged) when none.
  static int LocationNumber(const std::string& templateName);

  // The failure panel's outcomes (public for the panel and the tests).
  void Lose(bool fromCloseButton);
  void Skip();
  void ContinueStageRewardAction();

  // The game events' steps (CompleteStage, CompleteLevel, FailedLevel).
  void ShowCompletion();
  void StartFailure();
  void EndFailure();

  // The level run (ILevelRun).
  bool IsPaused() const override;
  bool IsStageCovered() const override;
  void SetPaused(bool paused) override;
  int LevelNumber() const override;
  std::string CurrentBossName() const override;
  std::string LevelMenuBackground() const override;
  glm::vec4 LevelMenuColor() const override;
  std::vector<std::string> PrevLevelBosses() const override;
  int StageIndex() const override;
  int StageCount() const override;
  std::optional<glm::vec2> StageHeight() const override;
  std::optional<glm::vec2> StageDepth() const override;
  std::string ColorSchemeName() const override;
  IDialogue* CurrentDialogue() const override;
  std::optional<glm::vec2> StageSpan() const override;
  std::vector<IBreakable*> Breakables() const override;
  std::vector<IHeroChest*> StageChests() const override;
  Event<>& LevelLoad() override;
  Event<bool>& StageFinished() override { return stageFinished_; }
  kf::PlayerProfile* Profile() const override { return playerProfile_.get(); }
  void CountBoosterUse(BoosterName booster) override { levelFinishStats_.AddBoosterUsage(booster); }
  void CountBoosterPurchase(BoosterName booster) override { levelFinishStats_.AddBoosterPurchase(booster); }
  void StartGameIfNotStarted() override;
  void LoadNextStage(float delay) override;
  void FinishLevel(float delay) override { LevelPassedWithDelay(delay); }

 private:
  void OnFailedLevelBlackout(FailedLevel& failed);
  void ReportFinish(const std::string& result, int stage);
  Routine LevelPassedRoutine(float delay);
  // With no stage-complete screen in the scene: leads on once the hero has ridden out.
  Routine LeadOnAfterExitRide();
  void Attach();
  // Ends every queued CompleteStage and CompleteLevel: the run has led on from them.
  void EndCompletionEvents();
  void Detach();

  Ref<BaseLevel> levelControll;
  AssetRef<GameConfig> _gameConfig;
  Ref<GameObject> player;
  std::unique_ptr<kf::PlayerProfile> playerProfile_;
  kf::LevelFinishStats levelFinishStats_;
  std::unique_ptr<GameEventHandler> eventHandler_;
  std::shared_ptr<FailedLevel> failedLevel;
  bool attached_ = false;
  Event<> noLevelLoad_;
  Event<bool> stageFinished_;  // what LevelLoad gives while there is no level controller

  // What the run reaches in other subsystems (taken in Awake).
  ServiceRef<IAdPanel> adPanel_;
  ServiceRef<IAnalytics> analytics_;
  ServiceRef<IAudioCues> audio_;
  ServiceRef<IDifficulty> difficulty_;
  ServiceRef<IEnemies> enemies_;
  ServiceRef<IFailurePanel> failurePanel_;
  ServiceRef<IHud> hud_;
  ServiceRef<ISkins> skins_;
  ServiceRef<ISkinService> skinService_;
  ServiceRef<IStageCompleteScreen> stageComplete_;
};

}  // namespace kf
