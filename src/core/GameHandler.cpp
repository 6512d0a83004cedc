/*
 * Runs a level from stage to stage by turning what happens in it into queued events. Awake takes
 * the services and creates the queue, then attaches to the level controller; finished stages and
 * levels and the hero's death each add an event, and Update drives the queue. The events call back
 * through Singleton into ShowCompletion, StartFailure and EndFailure. A completion leaves the
 * queue when the next stage loads or the level passes; a death leaves it through Lose, Skip or
 * ContinueStageRewardAction. Services may be absent from a scene, so their uses check for null.
 */
#include "core/GameHandler.h"

#include <cctype>

#include "audio/IAudioCues.h"
#include "core/BaseLevel.h"
#include "core/EndElevator.h"
#include "core/IDifficulty.h"
#include "core/Pause.h"
#include "core/SceneLoad.h"
#include "core/Stage.h"
#include "core/StaticGameObserver.h"
#include "core/TimeControll.h"
#include "core/TimerStage.h"
#include "enemies/IBreakable.h"
#include "enemies/IEnemies.h"
#include "economy/IChests.h"
#include "economy/IInventory.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "player/IHero.h"
#include "services/IAdPanel.h"
#include "services/IAnalytics.h"
#include "skins/ISkinService.h"
#include "skins/ISkins.h"
#include "ui/IFailurePanel.h"
#include "ui/IHud.h"
#include "ui/IStageCompleteScreen.h"

namespace kf {

KF_REGISTER_COMPONENT(GameHandler);

GameHandler* GameHandler::Singleton = nullptr;

void GameHandler::Describe(FieldVisitor& f) {
  f("levelControll", levelControll);
  f("_gameConfig", _gameConfig);
  f("Player", player);
}

// Without an assigned asset this gives one shared object holding the header's default values, so
// callers need no null check.
const GameConfig& GameHandler::Config() const {
  static const GameConfig defaults;
  return _gameConfig ? *_gameConfig : defaults;
}

IHero* GameHandler::Hero() const { return player ? player->GetComponent<IHero>() : nullptr; }

void GameHandler::Awake() {
  // A later handler stops here with no queue, no services and nothing attached, which is why
  // Start, Update and EndCompletionEvents test for that state.
  if (!SingletonKeepFirst(Singleton, this)) return;
  ServiceLocator& services = Services();
  adPanel_ = services.Ref<IAdPanel>();
  analytics_ = services.Ref<IAnalytics>();
  audio_ = services.Ref<IAudioCues>();
  difficulty_ = services.Ref<IDifficulty>();
  enemies_ = services.Ref<IEnemies>();
  failurePanel_ = services.Ref<IFailurePanel>();
  hud_ = services.Ref<IHud>();
  skins_ = services.Ref<ISkins>();
  skinService_ = services.Ref<ISkinService>();
  stageComplete_ = services.Ref<IStageCompleteScreen>();
  playerProfile_ = std::make_unique<kf::PlayerProfile>();
  levelFinishStats_ = kf::LevelFinishStats();
  if (IHero* hero = Hero()) hero->LoadInventory();
  eventHandler_ = std::make_unique<GameEventHandler>();
  // Last, because the attached handlers use eventHandler_ without a check.
  Attach();
}

// attached_ keeps a second call from registering the handlers twice. Finished stages and levels
// have two handlers each: one queues the event and reports, the other tells the listeners of
// StageFinished and asks for the advertisement.
void GameHandler::Attach() {
  if (attached_ || !levelControll) return;
  levelControll->StageComplete.Add(this, &GameHandler::StageComplete);
  levelControll->LevelComplete.Add(this, &GameHandler::LevelComplete);
  levelControll->StageComplete.Add(this, &GameHandler::OnStageCompleted);
  levelControll->LevelComplete.Add(this, &GameHandler::OnLevelCompleted);
  levelControll->Load.Add(this, &GameHandler::EndCompletionEvents);
  attached_ = true;
}

// Does nothing for a handler that never attached. The flag is cleared even when the level
// controller is already gone, as there is then nothing to remove from.
void GameHandler::Detach() {
  if (!attached_) return;
  attached_ = false;
  // All four: a level controller that outlives this handler must never call into a destroyed one.
  if (!levelControll) return;
  levelControll->StageComplete.Remove(this, &GameHandler::StageComplete);
  levelControll->LevelComplete.Remove(this, &GameHandler::LevelComplete);
  levelControll->StageComplete.Remove(this, &GameHandler::OnStageCompleted);
  levelControll->LevelComplete.Remove(this, &GameHandler::OnLevelCompleted);
  levelControll->Load.Remove(this, &GameHandler::EndCompletionEvents);
}

void GameHandler::EndCompletionEvents() {
  if (!eventHandler_) return;
  // A stage loading (the next one, or the level again after a loss) or the
  // level passing is where a completion is over. Ended on a copy of the list:
  // each one removes itself from the queue as it ends.
  const auto events = eventHandler_->events();
  for (const auto& e : events)
    if (dynamic_cast<CompleteStage*>(e.get()) || dynamic_cast<CompleteLevel*>(e.get())) e->CallEndEvent();
}

void GameHandler::Start() {
  if (Singleton != this) return;
  // The skin service keeps everything in Prefs and lives as long as the
  // application (the composition root owns it); before the run's first frame it
  // makes sure the catalogue's default skins are owned, as a new service would.
  if (ISkinService* s = skinService_.get()) s->AddDefaultSkins();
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

// The flag is ignored, so the inventory is saved on going into the background and again on return;
// a phone may end a paused application without a quit call.
void GameHandler::OnApplicationPause(bool) {
  if (IHero* hero = Hero()) hero->SaveInventory();
}
void GameHandler::OnApplicationFocus(bool) {
  if (IHero* hero = Hero()) hero->SaveInventory();
}
void GameHandler::OnApplicationQuit() {
  if (IHero* hero = Hero()) hero->SaveInventory();
}

// ---- the level run as others see it ----

bool GameHandler::IsPaused() const { return Pause::IsPause; }
// The queue holds only a death or a finished stage or level, each from the
// moment it happens until the run leads on from it (continue, a skip, the
// level again, the next stage or level).
bool GameHandler::IsStageCovered() const {
  return Pause::IsPause || (eventHandler_ && !eventHandler_->events().empty());
}
void GameHandler::SetPaused(bool paused) {
  if (paused) Pause::SetPause();
  else Pause::OffPause();
}
// Without a level controller these getters give neutral values. The index falls back to -1 rather
// than 0, because 0 is the opening stage.
int GameHandler::LevelNumber() const { return Level() ? Level()->GetNumLevel() : 0; }
int GameHandler::StageIndex() const { return Level() ? Level()->CurrStageNumber() : -1; }
int GameHandler::StageCount() const { return Level() ? static_cast<int>(Level()->GetStages().size()) : 0; }
std::string GameHandler::CurrentBossName() const { return Level() ? Level()->CurrentBossName() : ""; }
std::string GameHandler::LevelMenuBackground() const { return Level() ? Level()->LevelMenuBackground : ""; }
glm::vec4 GameHandler::LevelMenuColor() const { return Level() ? Level()->LevelMenuColor : glm::vec4(1.0f); }
std::vector<std::string> GameHandler::PrevLevelBosses() const { return BaseLevel::GetPrevLevelBosses(); }
std::optional<glm::vec2> GameHandler::StageHeight() const {
  Stage* s = Level() ? Level()->CurrentStage() : nullptr;
  if (!s) return std::nullopt;
  return s->hegihtStage;
}
std::optional<glm::vec2> GameHandler::StageDepth() const {
  Stage* s = Level() ? Level()->CurrentStage() : nullptr;
  if (!s) return std::nullopt;
  return s->GetWidth();
}
std::string GameHandler::ColorSchemeName() const {
  const BaseLevel* level = Level();
  return level && level->StageColorScheme() ? level->StageColorScheme()->assetName() : std::string();
}
IDialogue* GameHandler::CurrentDialogue() const { return Level() ? Level()->CurrentDialogue() : nullptr; }
std::optional<glm::vec2> GameHandler::StageSpan() const {
  Stage* s = Level() ? Level()->CurrentStage() : nullptr;
  return s ? s->HorizontalSpan() : std::nullopt;
}
std::vector<IBreakable*> GameHandler::Breakables() const {
  std::vector<IBreakable*> out;
  if (Stage* s = Level() ? Level()->CurrentStage() : nullptr)
    for (IBreakable* b : s->Breakables())
      if (!b->IsBroken()) out.push_back(b);
  return out;
}
std::vector<IHeroChest*> GameHandler::StageChests() const {
  Stage* s = Level() ? Level()->CurrentStage() : nullptr;
  return s ? s->Chests() : std::vector<IHeroChest*>{};
}
Event<>& GameHandler::LevelLoad() { return Level() ? Level()->Load : noLevelLoad_; }
void GameHandler::StartGameIfNotStarted() {
  if (BaseLevel* level = Level(); level && !level->CurrentStage()) level->StartGame();
}
void GameHandler::LoadNextStage(float delay) {
  if (BaseLevel* level = Level()) level->LoadNextStage(delay);
}

// Cuts the prefix out and takes the rest as the number: "Location 12(Clone)" leaves "12" and gives
// 12, "Location_p_7" gives 7, and a bare "5" gives 5. Text before the prefix stays in, so "Old
// Location 3" leaves "Old 3" and gives -1.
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
  // At most eight digits, so the value fits an int and std::stoi cannot throw.
  bool ok = !rest.empty() && rest.size() < 9;
  for (char ch : rest) ok = ok && std::isdigit(static_cast<unsigned char>(ch));
  if (!ok) {
    Log::Error("stage template \"", name, "\" yields no location number (name it \"Location N\" or \"Location_p_N\")");
    return -1;
  }
  return std::stoi(rest);
}

// The stage argument is the zero-based index of the stage the report is about. CurrStageNumber has
// already moved on when a stage is finished or skipped, so those callers pass it minus 1; a loss
// or a continue passes it as it is, since that stage is still being played.
void GameHandler::ReportFinish(const std::string& result, int stage) {
  BaseLevel* level = Level();
  if (!level) return;
  LevelFinishReport r;
  r.result = result;
  r.time = TimerStage::GetRecrodS();
  r.level = level->GetNumLevel();
  r.stage = stage;
  const auto& stages = level->GetStages();
  // An index outside the list or an empty slot reports location -1 instead of reading past the
  // stages. The template's root name is preferred to the asset name.
  r.location = stage >= 0 && stage < static_cast<int>(stages.size()) && stages[stage]
                   ? LocationNumber(stages[stage]->root() ? stages[stage]->root()->name : stages[stage]->assetName())
                   : -1;
  r.config = (difficulty_ ? difficulty_->CurrentDifficultyIndex() : 0) + 1;
  r.aliveEnemies = enemies_ ? enemies_->AliveCount() : 0;
  if (IHero* hero = Hero()) {
    r.health = hero->Health();
    r.loseCount = hero->LostHitCount();
  }
  r.enemiesKilled = levelFinishStats_.EnemiesKilled();
  if (IAnalytics* a = analytics_.get()) a->ReportLevelFinish(r);
}

void GameHandler::StageComplete(bool skip) {
  IHero* hero = Hero();
  // Stored before ReportFinish, which takes the number of kills from levelFinishStats_.
  levelFinishStats_.SetEnemiesKilled(hero ? hero->KilledEnemies() : 0);
  DeactivateBoosters();
  auto ev = std::make_shared<CompleteStage>();
  // Attached before it is queued: its StartEvent may already lead on (after the opening stage).
  ev->EndEvent.Add(eventHandler_.get(), static_cast<void (GameEventHandler::*)(EventGame&)>(&GameEventHandler::RemoveEvent));
  eventHandler_->AddEvent(ev);
  if (ISkins* s = skins_.get()) s->SetNewSkinProgressFlags();
  if (skip) return;
  // After the fourth stage the number is 4 and the report names index 3. The early return for 1
  // also leaves the difficulty alone.
  const int index = Level() ? Level()->CurrStageNumber() : 0;
  if (index == 1) return;  // the opening stage is never reported
  ReportFinish("win", index - 1);
  if (IDifficulty* d = difficulty_.get()) d->StepUpDifficulty();
}

void GameHandler::OnStageCompleted(bool skip) {
  stageFinished_.Invoke(skip);
  if (!skip)
    if (IAdPanel* ads = adPanel_.get()) ads->ShowInterstitial("StageComplete");
}

void GameHandler::LevelComplete(bool skip) {
  DeactivateBoosters();
  auto ev = std::make_shared<CompleteLevel>();
  // Lets the end of the event take it out of the queue; left in, it would keep IsStageCovered
  // true. The cast picks the RemoveEvent that takes an EventGame reference.
  ev->EndEvent.Add(eventHandler_.get(), static_cast<void (GameEventHandler::*)(EventGame&)>(&GameEventHandler::RemoveEvent));
  eventHandler_->AddEvent(ev);
  if (skip) return;
  const int index = Level() ? Level()->CurrStageNumber() : 0;
  // Unlike in StageComplete, a level of one stage still raises the difficulty, though its stage is
  // not reported.
  if (index != 1) ReportFinish("win", index - 1);
  if (IDifficulty* d = difficulty_.get()) d->StepUpDifficulty();
}

void GameHandler::OnLevelCompleted(bool skip) {
  stageFinished_.Invoke(skip);
  if (!skip)
    if (IAdPanel* ads = adPanel_.get()) ads->ShowInterstitial("StageComplete");
}

void GameHandler::DeactivateBoosters() {
  if (IHero* hero = Hero())
    if (IInventory* inv = hero->Inventory()) inv->DeactivateActiveBoosters();
}

// No EndEvent handler is attached, so each outcome has to remove the event itself. failedLevel
// keeps the event reachable for that once it is queued.
void GameHandler::PlayerDead() {
  auto ev = std::make_shared<FailedLevel>();
  ev->OnBlackout.Add(this, &GameHandler::OnFailedLevelBlackout);
  eventHandler_->AddEvent(ev);
  failedLevel = ev;
}

// Runs from FailedLevel::Update, once per death. The stage counter hidden here is shown again by
// Lose and ContinueStageRewardAction.
void GameHandler::OnFailedLevelBlackout(FailedLevel& failed) {
  if (IHud* hud = hud_.get()) hud->SetStageCountPanelVisible(false);
  IFailurePanel* panel = failurePanel_.get();
  if (!panel) {
    // Without the panel the player could never leave the death: give the level up.
    Log::Error("GameHandler: no failure panel in the scene; restarting the level");
    Lose(true);
    return;
  }
  panel->ShowPanel();
  // The panel drops both buttons' handlers whenever it hides, so every death attaches them afresh.
  Ref<GameHandler> self(this);
  // The buttons hold a Ref instead of this, so a press after the handler is destroyed does
  // nothing.
  panel->AddSkipAction([self] {
    if (self) self->Skip();
  });
  panel->AddCloseAction([self] {
    if (self) self->Lose(true);
  });
}

// The only use of fromCloseButton is the click sound: Skip and ContinueStage have already played
// it when their advertisement leads here.
void GameHandler::Lose(bool fromCloseButton) {
  if (fromCloseButton)
    if (IAudioCues* a = audio_.get()) a->PlayClickSound();
  // Read before the number is set to 0 below. A death in the stage with index 3 reports 3; one in
  // the opening stage, index 0, is not reported.
  const int index = Level() ? Level()->CurrStageNumber() : 0;
  if (index != 0) ReportFinish("lose_lose", index);
  if (IDifficulty* d = difficulty_.get()) d->StepDownDifficulty();
  std::shared_ptr<FailedLevel> failed = failedLevel;
  if (failed) eventHandler_->RemoveEvent(*failed);
  int level = 1, stage = 0;
  StaticGameObserver::LoadStartProgress(level, stage);
  // Only the level is kept: start progress of (4, 5) is saved as (4, 0).
  StaticGameObserver::SaveProgress(level, 0);
  if (Level()) Level()->SetCurrStageNumber(0);
  if (IFailurePanel* panel = failurePanel_.get()) panel->HidePanel();
  if (IAdPanel* ads = adPanel_.get()) ads->HidePanel();
  if (IHud* hud = hud_.get()) hud->SetStageCountPanelVisible(true);
  // Last, so that EndFailure restarts the level with the progress saved, the stage number at 0 and
  // the panels closed. Without a recorded death nothing restarts.
  if (failed) failed->End();
}

void GameHandler::Skip() {
  if (IAudioCues* a = audio_.get()) a->PlayClickSound();
  IAdPanel* ads = adPanel_.get();
  // The failure panel stays open here, so the player can still choose another outcome.
  if (!ads) {
    Log::Info("GameHandler: no advertisement panel; the stage cannot be skipped");
    return;
  }
  Ref<GameHandler> self(this);
  ads->ShowRewarded(
      "RewardAds_SkipLevel",
      [self] {
        if (!self) return;
        // The death goes without End, which would restart the level, and before SkipStage finishes
        // the stage.
        if (self->failedLevel) self->eventHandler_->RemoveEvent(*self->failedLevel);
        if (IFailurePanel* panel = self->failurePanel_.get()) panel->HidePanel();
        if (IAdPanel* a = self->adPanel_.get()) a->HidePanel();
        self->SkipStage();
      },
      [self] {
        if (self) self->Lose(false);
      });
}

// The skip flag makes StageComplete and LevelComplete return before reporting, so the report is
// made here. By then the number has moved on: skipping index 3 gives 4 and reports 3.
void GameHandler::SkipStage() {
  BaseLevel* level = Level();
  if (!level) return;
  level->StageFinish(true);
  if (IHero* hero = Hero()) hero->SetHealth(Config().HealthAfterSkipStage);
  const int index = level->CurrStageNumber();
  if (index != 1) ReportFinish("lose_skip", index - 1);
}

void GameHandler::ContinueStage(bool withAds) {
  if (IAudioCues* a = audio_.get()) a->PlayClickSound();
  if (!withAds) {
    ContinueStageRewardAction();
    return;
  }
  IAdPanel* ads = adPanel_.get();
  if (!ads) {
    Log::Info("GameHandler: no advertisement panel; the stage is not continued");
    return;
  }
  Ref<GameHandler> self(this);
  ads->ShowRewarded(
      "RewardAds_ContinueStage",
      [self] {
        if (self) self->ContinueStageRewardAction();
      },
      [self] {
        if (self) self->Lose(false);
      });
}

void GameHandler::ContinueStageRewardAction() {
  if (failedLevel) eventHandler_->RemoveEvent(*failedLevel);  // End is not called: the stage stays as it was
  if (IAudioCues* a = audio_.get()) a->FadeMusicToGameVolume(0.7f);
  const int index = Level() ? Level()->CurrStageNumber() : 0;
  if (index != 0) ReportFinish("lose_continue", index);
  if (IHud* hud = hud_.get()) hud->SetStageCountPanelVisible(true);
  if (IFailurePanel* panel = failurePanel_.get()) panel->HidePanel();
  if (IAdPanel* ads = adPanel_.get()) ads->HidePanel();
  if (IHero* hero = Hero()) hero->ContinueAtDeathPosition(Config().HealthAfterContinueStage);
}

void GameHandler::LevelPassedWithDelay(float delay) { StartRoutine(LevelPassedRoutine(delay)); }

Routine GameHandler::LevelPassedRoutine(float delay) {
  co_await WaitSeconds{delay};
  co_await WaitWhile{[] { return Pause::IsPause; }};
  // No further stage loads in this level, so the CompleteLevel is ended here instead of by the
  // Load event.
  EndCompletionEvents();
  SceneLoad::LevelPassed();
}

// ---- the events ----

void GameHandler::ShowCompletion() {
  // With the screen present, leading on is its task; without it the routine takes over, or the run
  // would stop here.
  if (IStageCompleteScreen* screen = stageComplete_.get()) screen->ShowStageComplete();
  else StartRoutine(LeadOnAfterExitRide());
  if (ISkins* s = skins_.get()) s->ResetSkinForOpenShown();
  if (IAudioCues* a = audio_.get()) {
    a->FadeMusic(0.0f, 0.7f);
    a->PlayWinSound();
  }
  // A stage can finish in slow motion: time control is paused, then scale and step are set to
  // normal, 0.02 s being 50 physics steps a second.
  if (TimeControll::Singleton) TimeControll::Singleton->PauseTimeControl();
  Time::SetTimeScale(1.0f);
  Time::SetFixedDeltaTime(0.02f);
}

Routine GameHandler::LeadOnAfterExitRide() {
  // The stage finishes in the frame the hero comes near the car, before the
  // end elevator has looked at its zone: give it that frame.
  co_await NextFrame{};
  BaseLevel* level = Level();
  Stage* stage = level ? level->CurrentStage() : nullptr;
  EndElevator* end = nullptr;
  if (stage)
    for (auto& ev : stage->stageEvents)
      if (auto* e = dynamic_cast<EndElevator*>(ev.get())) end = e;
  // Held as a Ref because the elevator may be destroyed during the wait; the loop then ends.
  Ref<EndElevator> endRef(end);
  Stopwatch waited = Stopwatch::StartNew();
  while (endRef && endRef->animating() && waited.ElapsedSeconds() < MaxExitRideWait) co_await NextFrame{};
  level = Level();
  if (!level) co_return;
  // What the stage-complete screen does before the next stage: the strip moves on, the boss bar goes.
  if (IHud* hud = hud_.get()) {
    hud->SetStageIcons(level->GetStageIconParams());
    hud->SetBossBar(nullptr);
  }
  // With 8 stages, a number of 4 loads the next stage and a number of 8 passes the level.
  if (level->CurrStageNumber() < static_cast<int>(level->GetStages().size())) level->LoadNextStage(0);
  else LevelPassedWithDelay(0);
}

void GameHandler::StartFailure() {
  if (TimeControll::Singleton) TimeControll::Singleton->ChannelTimeTo(1.0f);
  else TimeControll::SetScaleAndStep(1.0f);
  if (IAudioCues* a = audio_.get()) {
    a->FadeMusic(0.0f, 0.5f);
    a->PlayLoseSound();
  }
}

// Health is set after the restart, so whatever the restart does to it, the hero begins at full
// health.
void GameHandler::EndFailure() {
  if (IHud* hud = hud_.get()) hud->SetStageCountPanelVisible(true);
  if (BaseLevel* level = Level()) level->RestartLevel();
  if (IHero* hero = Hero()) hero->SetHealth(hero->MaxHealth());
}

void CompleteStage::StartEvent() {
  GameHandler* gh = GameHandler::Singleton;
  BaseLevel* level = gh ? gh->Level() : nullptr;
  if (level && level->CurrStageNumber() == 1) {
    // After the opening stage: no completion screen, straight on.
    Pause::OffPause();
    if (TimeControll::Singleton) TimeControll::Singleton->UnpauseTimeControl();
    level->LoadNextStage(1.5f);
    return;
  }
  if (gh) gh->ShowCompletion();
}

// No exception for a number of 1 here: a level of one stage still shows the completion.
void CompleteLevel::StartEvent() {
  if (GameHandler* gh = GameHandler::Singleton) gh->ShowCompletion();
}

void FailedLevel::StartEvent() {
  timer = Stopwatch::StartNew();
  if (GameHandler* gh = GameHandler::Singleton) gh->StartFailure();
}

void FailedLevel::Update() {
  if (isBlakoutEnded) return;
  if (timer.ElapsedMilliseconds() > BlackoutMilliseconds) {
    // Set before the call, so the panel is not opened twice even if a handler leads back here.
    // Nothing resets it; PlayerDead makes a new event for each death.
    isBlakoutEnded = true;
    OnBlackout.Invoke(*this);
  }
}

void FailedLevel::End() {
  if (GameHandler* gh = GameHandler::Singleton) gh->EndFailure();
}

}  // namespace kf
