#include "core/GameHandler.h"

#include <cctype>

#include "core/BaseLevel.h"
#include "core/FlowServices.h"
#include "core/Pause.h"
#include "core/PlaceholderEnemy.h"
#include "core/SceneLoad.h"
#include "core/Stage.h"
#include "core/StaticGameObserver.h"
#include "player/GameLinks.h"
#include "platform/assets/Fields.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"

namespace kf {

KF_REGISTER_COMPONENT(GameHandler);

GameHandler* GameHandler::Singleton = nullptr;

void GameHandler::Describe(FieldVisitor& f) {
  f("levelControll", levelControll);
  f("_gameConfig", _gameConfig);
  f("Player", player);
}

const GameConfig& GameHandler::Config() const {
  static const GameConfig defaults;
  return _gameConfig ? *_gameConfig : defaults;
}

void GameHandler::Awake() {
  if (!SingletonKeepFirst(Singleton, this)) return;
  playerProfile_ = std::make_unique<kf::PlayerProfile>();
  levelFinishStats_ = kf::LevelFinishStats();
  GameLinks::isPaused = [] { return Pause::IsPause; };
  GameLinks::playerDead = [] {
    if (Singleton) Singleton->PlayerDead();
  };
  GameLinks::currentStageNumber = [] {
    return Singleton && Singleton->Level() ? Singleton->Level()->CurrStageNumber() : -1;
  };
  GameLinks::currentStageHeight = []() -> std::optional<glm::vec2> {
    Stage* s = Singleton && Singleton->Level() ? Singleton->Level()->CurrentStage() : nullptr;
    if (!s) return std::nullopt;
    return s->hegihtStage;
  };
  // The hero's targets until the enemy list and the breakables subsystem fill them.
  if (!HeroTargets::enemies) HeroTargets::enemies = [] { return PlaceholderEnemy::Live(); };
  if (!HeroTargets::breakables)
    HeroTargets::breakables = [] {
      std::vector<IBreakable*> out;
      Stage* s = Singleton && Singleton->Level() ? Singleton->Level()->CurrentStage() : nullptr;
      if (s)
        for (IBreakable* b : s->Breakables())
          if (!b->IsBroken()) out.push_back(b);
      return out;
    };
  GameLinks::reachedCheckpoints = []() -> std::vector<int>* {
    return Singleton ? &Singleton->LevelFinishStats()->ReachedCheckpoints() : nullptr;
  };
  if (player) FlowServices::Get().HeroLoadInventory(*player);
  eventHandler_ = std::make_unique<GameEventHandler>();
  Attach();
}

void GameHandler::Attach() {
  if (attached_ || !levelControll) return;
  levelControll->StageComplete.Add(this, &GameHandler::StageComplete);
  levelControll->LevelComplete.Add(this, &GameHandler::LevelComplete);
  levelControll->StageComplete.Add(this, &GameHandler::OnStageCompleted);
  levelControll->LevelComplete.Add(this, &GameHandler::OnLevelCompleted);
  attached_ = true;
}

void GameHandler::Detach() {
  if (!attached_) return;
  attached_ = false;
  // All four: a level controller that outlives this handler must never call into a destroyed one.
  if (!levelControll) return;
  levelControll->StageComplete.Remove(this, &GameHandler::StageComplete);
  levelControll->LevelComplete.Remove(this, &GameHandler::LevelComplete);
  levelControll->StageComplete.Remove(this, &GameHandler::OnStageCompleted);
  levelControll->LevelComplete.Remove(this, &GameHandler::OnLevelCompleted);
}

void GameHandler::Start() {
  // The skin service is created here once the skin subsystem exists.
}

void GameHandler::Update() {
  if (Singleton != this) return;
  if (Input::GetKeyDown("A")) SkipStage();  // developer shortcut
  if (eventHandler_) eventHandler_->Update();
}

void GameHandler::OnDestroy() {
  SingletonClear(Singleton, this);
  Detach();
}

void GameHandler::OnApplicationPause(bool) {
  if (player) FlowServices::Get().HeroSaveInventory(*player);
}
void GameHandler::OnApplicationFocus(bool) {
  if (player) FlowServices::Get().HeroSaveInventory(*player);
}
void GameHandler::OnApplicationQuit() {
  if (player) FlowServices::Get().HeroSaveInventory(*player);
}

int GameHandler::LocationNumber(const std::string& name) {
  std::string rest;
  if (auto p = name.find("Location "); p != std::string::npos)
    rest = name.substr(0, p) + name.substr(p + 9);
  else if (auto q = name.find("Location_p_"); q != std::string::npos)
    rest = name.substr(0, q) + name.substr(q + 11);
  else
    rest = name;
  // A clone's suffix is not part of the template's name.
  if (auto c = rest.find("(Clone)"); c != std::string::npos) rest.erase(c);
  bool ok = !rest.empty() && rest.size() < 9;
  for (char ch : rest) ok = ok && std::isdigit(static_cast<unsigned char>(ch));
  if (!ok) {
    Log::Error("stage template \"", name, "\" yields no location number (name it \"Location N\" or \"Location_p_N\")");
    return -1;
  }
  return std::stoi(rest);
}

void GameHandler::ReportFinish(const std::string& result, int stage) {
  BaseLevel* level = Level();
  if (!level) return;
  auto& fs = FlowServices::Get();
  LevelFinishReport r;
  r.result = result;
  r.time = fs.StageTimerSeconds();
  r.level = level->GetNumLevel();
  r.stage = stage;
  const auto& stages = level->GetStages();
  r.location = stage >= 0 && stage < static_cast<int>(stages.size()) && stages[stage]
                   ? LocationNumber(stages[stage]->root() ? stages[stage]->root()->name : stages[stage]->assetName())
                   : -1;
  r.config = fs.DifficultyIndex() + 1;
  r.aliveEnemies = fs.AliveEnemies();
  if (player) {
    r.health = fs.HeroHealth(*player);
    r.loseCount = fs.HeroLoseCountHP(*player);
  }
  fs.ReportLevelFinish(r);
}

void GameHandler::StageComplete(bool skip) {
  auto& fs = FlowServices::Get();
  if (player) fs.SetStatsEnemiesKilled(fs.HeroKilledEnemies(*player));
  DeactivateBoosters();
  auto ev = std::make_shared<CompleteStage>();
  eventHandler_->AddEvent(ev);
  ev->EndEvent.Add(eventHandler_.get(), static_cast<void (GameEventHandler::*)(EventGame&)>(&GameEventHandler::RemoveEvent));
  fs.SetNewSkinProgressFlags();
  if (skip) return;
  const int index = Level() ? Level()->CurrStageNumber() : 0;
  if (index == 1) return;  // the opening stage is never reported
  ReportFinish("win", index - 1);
  fs.StepUpDifficulty();
}

void GameHandler::OnStageCompleted(bool skip) {
  if (!skip) FlowServices::Get().ShowInterstitial("StageComplete");
}

void GameHandler::LevelComplete(bool skip) {
  DeactivateBoosters();
  auto ev = std::make_shared<CompleteLevel>();
  eventHandler_->AddEvent(ev);
  ev->EndEvent.Add(eventHandler_.get(), static_cast<void (GameEventHandler::*)(EventGame&)>(&GameEventHandler::RemoveEvent));
  if (skip) return;
  const int index = Level() ? Level()->CurrStageNumber() : 0;
  if (index != 1) ReportFinish("win", index - 1);
  FlowServices::Get().StepUpDifficulty();
}

void GameHandler::OnLevelCompleted(bool skip) {
  if (!skip) FlowServices::Get().ShowInterstitial("StageComplete");
}

void GameHandler::DeactivateBoosters() {
  if (player) FlowServices::Get().HeroDeactivateBoosters(*player);
}

void GameHandler::PlayerDead() {
  auto ev = std::make_shared<FailedLevel>();
  ev->OnBlackout.Add(this, &GameHandler::OnFailedLevelBlackout);
  eventHandler_->AddEvent(ev);
  failedLevel = ev;
}

void GameHandler::OnFailedLevelBlackout(FailedLevel& failed) {
  auto& fs = FlowServices::Get();
  fs.SetStageCountPanelVisible(false);
  // The panel drops both buttons' handlers whenever it hides, so every death attaches them afresh.
  Ref<GameHandler> self(this);
  fs.ShowFailurePanel(
      [self] {
        if (self) self->Skip();
      },
      [self] {
        if (self) self->Lose(true);
      });
}

void GameHandler::Lose(bool fromCloseButton) {
  auto& fs = FlowServices::Get();
  if (fromCloseButton) fs.PlayClickSound();
  const int index = Level() ? Level()->CurrStageNumber() : 0;
  if (index != 0) ReportFinish("lose_lose", index);
  fs.StepDownDifficulty();
  std::shared_ptr<FailedLevel> failed = failedLevel;
  if (failed) eventHandler_->RemoveEvent(*failed);
  int level = 1, stage = 0;
  StaticGameObserver::LoadStartProgress(level, stage);
  StaticGameObserver::SaveProgress(level, 0);
  if (Level()) Level()->SetCurrStageNumber(0);
  fs.HideFailurePanel();
  fs.HideAdPanel();
  fs.SetStageCountPanelVisible(true);
  if (failed) failed->End();
}

void GameHandler::Skip() {
  auto& fs = FlowServices::Get();
  fs.PlayClickSound();
  Ref<GameHandler> self(this);
  fs.ShowRewarded(
      "RewardAds_SkipLevel",
      [self] {
        if (!self) return;
        if (self->failedLevel) self->eventHandler_->RemoveEvent(*self->failedLevel);
        FlowServices::Get().HideFailurePanel();
        FlowServices::Get().HideAdPanel();
        self->SkipStage();
      },
      [self] {
        if (self) self->Lose(false);
      });
}

void GameHandler::SkipStage() {
  BaseLevel* level = Level();
  if (!level) return;
  level->StageFinish(true);
  if (player) FlowServices::Get().HeroSetHealth(*player, Config().HealthAfterSkipStage);
  const int index = level->CurrStageNumber();
  if (index != 1) ReportFinish("lose_skip", index - 1);
}

void GameHandler::ContinueStage(bool withAds) {
  auto& fs = FlowServices::Get();
  fs.PlayClickSound();
  if (!withAds) {
    ContinueStageRewardAction();
    return;
  }
  Ref<GameHandler> self(this);
  fs.ShowRewarded(
      "RewardAds_ContinueStage",
      [self] {
        if (self) self->ContinueStageRewardAction();
      },
      [self] {
        if (self) self->Lose(false);
      });
}

void GameHandler::ContinueStageRewardAction() {
  auto& fs = FlowServices::Get();
  if (failedLevel) eventHandler_->RemoveEvent(*failedLevel);  // End is not called: the stage stays as it was
  fs.FadeMusicToGameVolume(0.7f);
  const int index = Level() ? Level()->CurrStageNumber() : 0;
  if (index != 0) ReportFinish("lose_continue", index);
  fs.SetStageCountPanelVisible(true);
  fs.HideFailurePanel();
  fs.HideAdPanel();
  if (player) fs.HeroContinueAtDeathPosition(*player, Config().HealthAfterContinueStage);
}

void GameHandler::LevelPassedWithDelay(float delay) { StartRoutine(LevelPassedRoutine(delay)); }

Routine GameHandler::LevelPassedRoutine(float delay) {
  co_await WaitSeconds{delay};
  co_await WaitWhile{[] { return Pause::IsPause; }};
  SceneLoad::LevelPassed();
}

// ---- the events ----

void CompleteStage::StartEvent() {
  GameHandler* gh = GameHandler::Singleton;
  BaseLevel* level = gh ? gh->Level() : nullptr;
  if (level && level->CurrStageNumber() == 1) {
    // After the opening stage: no completion screen, straight on.
    Pause::OffPause();
    FlowServices::Get().UnpauseTimeControl();
    level->LoadNextStage(1.5f);
    return;
  }
  CompleteLevel::ShowCompletion();
}

void CompleteLevel::StartEvent() { ShowCompletion(); }

void CompleteLevel::ShowCompletion() {
  auto& fs = FlowServices::Get();
  fs.ShowStageComplete();
  fs.ResetSkinForOpenShown();
  fs.FadeMusic(0.0f, 0.7f);
  fs.PlayWinSound();
  fs.PauseTimeControl();
  Time::SetTimeScale(1.0f);
  Time::SetFixedDeltaTime(0.02f);
}

void FailedLevel::StartEvent() {
  auto& fs = FlowServices::Get();
  fs.ChannelTimeTo(1.0f);
  timer = Stopwatch::StartNew();
  fs.FadeMusic(0.0f, 0.5f);
  fs.PlayLoseSound();
}

void FailedLevel::Update() {
  if (isBlakoutEnded) return;
  if (timer.ElapsedMilliseconds() > BlackoutMilliseconds) {
    isBlakoutEnded = true;
    OnBlackout.Invoke(*this);
  }
}

void FailedLevel::End() {
  auto& fs = FlowServices::Get();
  fs.SetStageCountPanelVisible(true);
  GameHandler* gh = GameHandler::Singleton;
  if (!gh) return;
  if (BaseLevel* level = gh->Level()) level->RestartLevel();
  if (GameObject* hero = gh->Player()) fs.HeroSetHealth(*hero, fs.HeroMaxHealth(*hero));
}

}  // namespace kf
