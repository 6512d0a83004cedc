/*
 * Plays the opening of a stage. The load hook takes control of the hero and places him on the
 * lowered car floor, and the first unpaused late update then starts one coroutine that raises the
 * floor, opens the door, walks the hero out and raises the exit event. The floor's position drives
 * the hero's, so each step moves the floor first. The hero is looked up again after each wait, and
 * each service is tested where it is used, so the sequence still plays without them.
 */
#include "core/StartElevator.h"

#include <algorithm>

#include "audio/IAudioCues.h"
#include "core/BaseLevel.h"
#include "core/DifficultyRepository.h"
#include "core/GameHandler.h"
#include "core/LiftDoor.h"
#include "core/Pause.h"
#include "core/Stage.h"
#include "core/TimeControll.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "economy/IBoosterButtons.h"
#include "player/IAimHint.h"
#include "player/IHero.h"
#include "player/IHeroControl.h"
#include "services/IAnalytics.h"
#include "skins/ISkins.h"
#include "ui/IHud.h"

namespace kf {

KF_REGISTER_COMPONENT(StartElevator);

namespace {
// The last stage of a level opens with the boss dialogue, which hands control over itself.
constexpr int kBossStageIndex = BaseLevel::StageCountOnLevel - 1;
constexpr float kMusicFade = 0.7f;
// Waited in real time, so a slowed time scale does not stretch it.
constexpr float kDoorOpenWait = 0.02f;
constexpr float kProgressPanelHideDelay = 1.5f;
constexpr float kAimHintSeconds = 3.0f;
}  // namespace

void StartElevator::Describe(FieldVisitor& f) {
  f("_floor", _floor);
  f("startElevatorPosLocal", startElevatorPosLocal);
  f("endElevatorPosLocal", endElevatorPosLocal);
  f("_playerFloorOffset", _playerFloorOffset);
  f("_liftUpTime", _liftUpTime);
  f("moveToPos", moveToPos);
  f("_playerMoveTime", _playerMoveTime);
  f("_liftDoor", _liftDoor);
}

void StartElevator::OnCreated() {
  ServiceLocator& services = Services();
  aimHint_ = services.Ref<IAimHint>();
  analytics_ = services.Ref<IAnalytics>();
  audio_ = services.Ref<IAudioCues>();
  boosterButtons_ = services.Ref<IBoosterButtons>();
  hud_ = services.Ref<IHud>();
  skins_ = services.Ref<ISkins>();
}

// Looks the hero up through the stage on each call instead of caching him. Null when there is no
// stage, no player object or no hero component, so callers test the result.
IHero* StartElevator::Hero() const {
  GameObject* go = stage() ? stage()->PlayerStage() : nullptr;
  return go ? go->GetComponent<IHero>() : nullptr;
}

// World position for the hero on the car: with the floor at y = -3 and the default offset he
// stands at -2.95. Without a floor the elevator's own position serves.
glm::vec3 StartElevator::RidePosition() const {
  return (_floor ? _floor->position() : transform().position()) + _playerFloorOffset;
}

// Without a game handler or level this gives 0, so the entry then takes the opening stage's path.
int StartElevator::StageIndex() const {
  GameHandler* gh = GameHandler::Singleton;
  BaseLevel* level = gh ? gh->Level() : nullptr;
  return level ? level->CurrStageNumber() : 0;
}

void StartElevator::CallLoadStage() {
  IHero* hero = Hero();
  if (hero) hero->Control().BeginControll();
  // The floor must be lowered before RidePosition is read, or the hero would be placed at the
  // floor's previous height.
  if (_floor) _floor->SetLocalPosition(startElevatorPosLocal);
  if (hero) hero->Control().SetPosition(RidePosition());
}

void StartElevator::CallLateUpdateStage() {
  // A paused frame returns without setting start, so the next late update tries again.
  if (start || Pause::IsPause) return;
  // Normal speed is approached in steps when the controller exists, and set at once when it does
  // not.
  if (TimeControll::Singleton) TimeControll::Singleton->ChannelTimeTo(1.0f);
  else TimeControll::SetScaleAndStep(1.0f);
  start = true;
  entry_ = StartRoutine(Entry());
}

Routine StartElevator::Entry() {
  // Read once, so the branches after the waits still refer to the stage the ride began on.
  const int index = StageIndex();
  GameHandler* gh = GameHandler::Singleton;
  BaseLevel* level = gh ? gh->Level() : nullptr;

  if (IAnalytics* analytics = analytics_.get(); index != 0 && level && analytics) {
    LevelStartReport r;
    r.level = level->GetNumLevel();
    r.stage = index;
    const auto& stages = level->GetStages();
    // The location is filled in only when the index is in range and the entry is not null; the
    // rest of the report goes out either way.
    if (index >= 0 && index < static_cast<int>(stages.size()) && stages[static_cast<std::size_t>(index)]) {
      const auto& t = stages[static_cast<std::size_t>(index)];
      r.location = GameHandler::LocationNumber(t->root() ? t->root()->name : t->assetName());
    }
    r.heroSkin = skins_ ? skins_->CurrentHeroSkinId() : 0;
    r.weaponSkin = skins_ ? skins_->CurrentWeaponSkinId() : 0;
    // Reported from 1: config 0 is sent as 1, and so is a missing repository.
    r.config = (DifficultyRepository::Instance ? DifficultyRepository::Instance->CurrentDifficultyConfig() : 0) + 1;
    analytics->ReportLevelStart(r);
  }
  if (IAudioCues* a = audio_.get()) a->FadeMusicToGameVolume(kMusicFade);
  // Every ride shows the HUD: the level title, the strip and the numbers belong to the stage now.
  if (IHud* hud = hud_.get()) hud->SetVisible(true);

  if (IHero* hero = Hero()) {
    hero->Control().PlayerDirection(-1.0f);
    hero->Control().SetPosition(RidePosition());
  }

  if (index == 0) {
    if (IBoosterButtons* b = boosterButtons_.get()) b->SwitchBoosterButtonsOff();
  } else {
    if (IHud* hud = hud_.get()) hud->ShowStageProgressPanel();
    if (IBoosterButtons* b = boosterButtons_.get()) b->ShowPickedUpBoosterButtons();
  }

  // Rise behind the closed doors (they face the camera in front of the car),
  // then open them: the hero arrives in the car, not up through the floor.
  // The fraction is taken before the time step, so the floor ends one frame
  // short of the top, as the walk out starts from wherever it is.
  for (float t = 0; t < _liftUpTime;) {
    // With the default 1.2 s, t = 0.3 gives k = 0.25 and a floor height of -2.25 on the way from
    // -3 to 0.
    const float k = _liftUpTime > 0 ? std::clamp(t / _liftUpTime, 0.0f, 1.0f) : 1.0f;
    if (_floor) _floor->SetLocalPosition(glm::mix(startElevatorPosLocal, endElevatorPosLocal, k));
    // Follows the floor within the same frame, because RidePosition reads the height just set.
    if (IHero* hero = Hero()) hero->Control().SetPosition(RidePosition());
    t += Time::deltaTime();
    co_await NextFrame{};
  }

  if (_liftDoor) _liftDoor->OpenDoor();
  co_await WaitRealtime{kDoorOpenWait};

  while (Pause::IsPause) co_await NextFrame{};

  if (IHero* hero = Hero()) hero->Control().PlayerRun();
  // The start point is read again each frame, while moveToPos is a world position. With 0.25 s
  // frames and the default 0.6 s, k takes 0, 0.42 and 0.83, so the walk ends just before
  // moveToPos.
  for (float t = 0; t < _playerMoveTime;) {
    const float k = _playerMoveTime > 0 ? std::clamp(t / _playerMoveTime, 0.0f, 1.0f) : 1.0f;
    if (IHero* hero = Hero()) hero->Control().SetPosition(glm::mix(RidePosition(), moveToPos, k));
    t += Time::deltaTime();
    co_await NextFrame{};
  }
  if (IHero* hero = Hero()) hero->Control().PlayerStay();
  if (_liftDoor) _liftDoor->CloseDoor();

  // Pairs with the panel shown before the rise, under the same index test.
  if (index != 0)
    if (IHud* hud = hud_.get()) hud->HideStageProgressPanel(kProgressPanelHideDelay);

  // On the first and the boss stage the hero stays held and released_ stays false.
  if (index != 0 && index != kBossStageIndex) {
    if (IHero* hero = Hero()) hero->Control().EndControll();
    released_ = true;
    if (IAimHint* hint = aimHint_.get()) {
      hint->Show();
      hint->Hide(kAimHintSeconds);
    }
  }
  // Raised last, so on ordinary stages listeners find control already returned to the player.
  PlayerExitFromElevatorEvent.Invoke();
}

}  // namespace kf
