#include "core/StartElevator.h"

#include <algorithm>

#include "core/BaseLevel.h"
#include "core/DifficultyRepository.h"
#include "core/FlowServices.h"
#include "core/GameHandler.h"
#include "core/LiftDoor.h"
#include "core/Pause.h"
#include "core/Stage.h"
#include "core/TimeControll.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/DragToAim.h"
#include "player/Player.h"
#include "player/PlayerStateController.h"

namespace kf {

KF_REGISTER_COMPONENT(StartElevator);

std::function<void(const LevelStartReport&)> StartElevator::Links::reportLevelStart;
std::function<int()> StartElevator::Links::heroSkinId;
std::function<int()> StartElevator::Links::weaponSkinId;
std::function<void()> StartElevator::Links::switchBoosterButtonsOff;
std::function<void()> StartElevator::Links::showPickedUpBoosterButtons;
std::function<void()> StartElevator::Links::showStageProgressPanel;
std::function<void(float)> StartElevator::Links::hideStageProgressPanel;

void StartElevator::Links::ResetAll() {
  reportLevelStart = nullptr;
  heroSkinId = nullptr;
  weaponSkinId = nullptr;
  switchBoosterButtonsOff = nullptr;
  showPickedUpBoosterButtons = nullptr;
  showStageProgressPanel = nullptr;
  hideStageProgressPanel = nullptr;
}

namespace {
// The last stage of a level opens with the boss dialogue, which hands control over itself.
constexpr int kBossStageIndex = BaseLevel::StageCountOnLevel - 1;
constexpr float kMusicFade = 0.7f;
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

Player* StartElevator::Hero() const {
  GameObject* go = stage() ? stage()->PlayerStage() : nullptr;
  return go ? go->GetComponent<Player>() : nullptr;
}

glm::vec3 StartElevator::RidePosition() const {
  return (_floor ? _floor->position() : transform().position()) + _playerFloorOffset;
}

int StartElevator::StageIndex() const {
  GameHandler* gh = GameHandler::Singleton;
  BaseLevel* level = gh ? gh->Level() : nullptr;
  return level ? level->CurrStageNumber() : 0;
}

void StartElevator::CallLoadStage() {
  Player* hero = Hero();
  if (hero) hero->StateController().BeginControll();
  if (_floor) _floor->SetLocalPosition(startElevatorPosLocal);
  if (hero) hero->StateController().SetPosition(RidePosition());
}

void StartElevator::CallLateUpdateStage() {
  if (start || Pause::IsPause) return;
  if (TimeControll::Singleton) TimeControll::Singleton->ChannelTimeTo(1.0f);
  else FlowServices::Get().ChannelTimeTo(1.0f);
  start = true;
  entry_ = StartRoutine(Entry());
}

Routine StartElevator::Entry() {
  const int index = StageIndex();
  GameHandler* gh = GameHandler::Singleton;
  BaseLevel* level = gh ? gh->Level() : nullptr;

  if (index != 0 && level && Links::reportLevelStart) {
    LevelStartReport r;
    r.level = level->GetNumLevel();
    r.stage = index;
    const auto& stages = level->GetStages();
    if (index >= 0 && index < static_cast<int>(stages.size()) && stages[static_cast<std::size_t>(index)]) {
      const auto& t = stages[static_cast<std::size_t>(index)];
      r.location = GameHandler::LocationNumber(t->root() ? t->root()->name : t->assetName());
    }
    r.heroSkin = Links::heroSkinId ? Links::heroSkinId() : 0;
    r.weaponSkin = Links::weaponSkinId ? Links::weaponSkinId() : 0;
    r.config = (DifficultyRepository::Instance ? DifficultyRepository::Instance->CurrentDifficultyConfig() : 0) + 1;
    Links::reportLevelStart(r);
  }
  FlowServices::Get().FadeMusicToGameVolume(kMusicFade);

  if (Player* hero = Hero()) {
    hero->StateController().PlayerDirection(-1.0f);
    hero->StateController().SetPosition(RidePosition());
  }

  if (index == 0) {
    if (Links::switchBoosterButtonsOff) Links::switchBoosterButtonsOff();
  } else {
    if (Links::showStageProgressPanel) Links::showStageProgressPanel();
    if (Links::showPickedUpBoosterButtons) Links::showPickedUpBoosterButtons();
  }

  if (_liftDoor) _liftDoor->OpenDoor();
  co_await WaitRealtime{kDoorOpenWait};

  // Rise. The fraction is taken before the time step, so the floor ends one
  // frame short of the top, as the walk out starts from wherever it is.
  for (float t = 0; t < _liftUpTime;) {
    const float k = _liftUpTime > 0 ? std::clamp(t / _liftUpTime, 0.0f, 1.0f) : 1.0f;
    if (_floor) _floor->SetLocalPosition(glm::mix(startElevatorPosLocal, endElevatorPosLocal, k));
    if (Player* hero = Hero()) hero->StateController().SetPosition(RidePosition());
    t += Time::deltaTime();
    co_await NextFrame{};
  }

  while (Pause::IsPause) co_await NextFrame{};

  if (Player* hero = Hero()) hero->StateController().PlayerRun();
  for (float t = 0; t < _playerMoveTime;) {
    const float k = _playerMoveTime > 0 ? std::clamp(t / _playerMoveTime, 0.0f, 1.0f) : 1.0f;
    if (Player* hero = Hero()) hero->StateController().SetPosition(glm::mix(RidePosition(), moveToPos, k));
    t += Time::deltaTime();
    co_await NextFrame{};
  }
  if (Player* hero = Hero()) hero->StateController().PlayerStay();
  if (_liftDoor) _liftDoor->CloseDoor();

  if (index != 0 && Links::hideStageProgressPanel) Links::hideStageProgressPanel(kProgressPanelHideDelay);

  if (index != 0 && index != kBossStageIndex) {
    if (Player* hero = Hero()) hero->StateController().EndControll();
    released_ = true;
    if (DragToAim::Singleton) {
      DragToAim::Singleton->Show();
      DragToAim::Singleton->Hide(kAimHintSeconds);
    }
  }
  PlayerExitFromElevatorEvent.Invoke();
}

}  // namespace kf
