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
#include "core/LevelFinishStats.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class BaseLevel;

class GameHandler final : public Component {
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
  kf::PlayerProfile* PlayerProfile() const { return playerProfile_.get(); }
  kf::LevelFinishStats* LevelFinishStats() { return &levelFinishStats_; }
  const GameConfig& Config() const;
  FailedLevel* CurrentFailedLevel() const { return failedLevel.get(); }

  void PlayerDead();
  void ContinueStage(bool withAds);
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

 private:
  void OnFailedLevelBlackout(FailedLevel& failed);
  void ReportFinish(const std::string& result, int stage);
  Routine LevelPassedRoutine(float delay);
  void Attach();
  void Detach();

  Ref<BaseLevel> levelControll;
  AssetRef<GameConfig> _gameConfig;
  Ref<GameObject> player;
  std::unique_ptr<kf::PlayerProfile> playerProfile_;
  kf::LevelFinishStats levelFinishStats_;
  std::unique_ptr<GameEventHandler> eventHandler_;
  std::shared_ptr<FailedLevel> failedLevel;
  bool attached_ = false;
};

}  // namespace kf
