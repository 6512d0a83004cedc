/*
 * Fills the level flow's service interface by passing its calls to the hero, the time control and
 * the failure panel in the scene. Awake installs impl_ as the active service and OnDestroy takes
 * it out again. Calls look up their target when they are made, so a missing one leads to the base
 * class's answer, a plain default or no action. The stage-complete call is the one that takes
 * time: it runs as a routine on the owning component and reaches the base behaviour once the exit
 * ride is over.
 */
#include "ui/LoopServices.h"

#include "core/BaseLevel.h"
#include "core/EndElevator.h"
#include "core/GameHandler.h"
#include "core/Pause.h"
#include "core/Stage.h"
#include "core/TimeControll.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/time/Stopwatch.h"
#include "platform/time/Time.h"
#include "core/LevelFinishStats.h"
#include "player/GameLinks.h"
#include "player/HeroInventory.h"
#include "player/Player.h"
#include "player/PlayerPhysics.h"
#include "ui/SkipLevelUI.h"

namespace kf {

KF_REGISTER_COMPONENT(LoopServices);

namespace {
Player* Hero(GameObject& go) { return go.GetComponent<Player>(); }
}  // namespace

void LoopServices::Describe(FieldVisitor& f) { f("maxExitRideWait", maxExitRideWait); }

void LoopServices::Awake() {
  impl_.owner = this;
  FlowServices::Set(&impl_);
  installed_ = true;
  // The hero counts the boosters it uses into the run's statistics.
  if (!GameLinks::boosterUsed)
    GameLinks::boosterUsed = [](int name) {
      // The name arrives as a plain int, so its range is checked before the cast. The callback
      // captures nothing and looks up the handler on each use, so it does not depend on this
      // component staying alive.
      if (GameHandler::Singleton && name >= 0 && name <= static_cast<int>(BoosterName::Shield))
        GameHandler::Singleton->LevelFinishStats()->AddBoosterUsage(static_cast<BoosterName>(name));
    };
}

void LoopServices::OnDestroy() {
  // Another instance may have installed itself before this one is destroyed; clearing without this
  // test would remove the newer service.
  if (installed_ && &FlowServices::Get() == &impl_) FlowServices::Set(nullptr);
  installed_ = false;
}

// ---- advertising ----

void LoopServices::Impl::ShowRewarded(const std::string& placement, std::function<void()>, std::function<void()>) {
  // No advertising service in this build: "no advertisement available". Neither
  // action runs and the caller's screen stays as it is.
  if (owner) ++owner->rewardedRequests_;
  Log::Info("Advertising: no rewarded advertisement available for \"", placement, "\"");
}

// ---- screens ----

void LoopServices::Impl::ShowStageComplete() {
  // Stands in for the stage-complete screen: lets the hero ride out first.
  if (!owner) {
    FlowServices::ShowStageComplete();
    return;
  }
  // A repeated request replaces the one still waiting, so the flow does not lead on twice.
  owner->StopRoutine(owner->leadOn_);
  owner->leadOn_ = owner->StartRoutine(owner->LeadOnAfterExitRide());
}

Routine LoopServices::LeadOnAfterExitRide() {
  // The stage finishes in the frame the hero comes near the car, before the
  // end elevator has looked at its zone: give it that frame.
  co_await NextFrame{};
  GameHandler* gh = GameHandler::Singleton;
  BaseLevel* level = gh ? gh->Level() : nullptr;
  Stage* stage = level ? level->CurrentStage() : nullptr;
  // Stays null when the handler, level, stage or elevator is missing; the wait below is then
  // skipped. If a stage holds several end elevators, the last one found counts.
  EndElevator* end = nullptr;
  if (stage)
    for (auto& ev : stage->stageEvents)
      if (auto* e = dynamic_cast<EndElevator*>(ev.get())) end = e;
  // The elevator may be destroyed while the routine waits. The reference then tests false and ends
  // the loop, where a raw pointer would dangle.
  Ref<EndElevator> endRef(end);
  // The limit is measured from here: with the default of 6 seconds, a 4-second ride leads on after
  // 4 and one that never ends after 6.
  Stopwatch waited = Stopwatch::StartNew();
  while (endRef && endRef->animating() && waited.ElapsedSeconds() < maxExitRideWait) co_await NextFrame{};
  // The qualified name calls the base version directly. A plain call would reach the override
  // above, which starts this routine again, and the flow would never lead on.
  impl_.FlowServices::ShowStageComplete();
}

void LoopServices::Impl::ShowFailurePanel(std::function<void()> onSkip, std::function<void()> onClose) {
  SkipLevelUI* panel = SkipLevelUI::Instance;
  if (!panel) {
    // Without the panel the player could never leave the death: give the level up.
    Log::Error("LoopServices: no failure panel in the scene; restarting the level");
    if (onClose) onClose();
    return;
  }
  panel->ShowPanel();
  panel->AddSkipAction(std::move(onSkip));
  panel->AddCloseAction(std::move(onClose));
}

void LoopServices::Impl::HideFailurePanel() {
  if (SkipLevelUI::Instance) SkipLevelUI::Instance->HidePanel();
}

// ---- time control ----

void LoopServices::Impl::PauseTimeControl() {
  if (TimeControll::Singleton) TimeControll::Singleton->PauseTimeControl();
}
void LoopServices::Impl::UnpauseTimeControl() {
  if (TimeControll::Singleton) TimeControll::Singleton->UnpauseTimeControl();
}
void LoopServices::Impl::ChannelTimeTo(float scale) {
  // Without a time controller the base version handles the scale, while the pause calls above do
  // nothing.
  if (TimeControll::Singleton) TimeControll::Singleton->ChannelTimeTo(scale);
  else FlowServices::ChannelTimeTo(scale);
}

// ---- the hero ----

glm::vec3 LoopServices::Impl::HeroPosition(GameObject& hero) { return hero.transform().position(); }

void LoopServices::Impl::HeroTeleport(GameObject& hero, const glm::vec3& position) {
  // An object without a Player goes to the base version. Respawn, inventory and booster calls have
  // no such fallback and are dropped for it.
  if (Player* p = Hero(hero)) p->PlayerTeleport(position);
  else FlowServices::HeroTeleport(hero, position);
}
void LoopServices::Impl::HeroRespawn(GameObject& hero) {
  if (Player* p = Hero(hero)) p->Respawn();
}
void LoopServices::Impl::HeroLoadInventory(GameObject& hero) {
  if (Player* p = Hero(hero)) p->LoadInventory();
}
void LoopServices::Impl::HeroSaveInventory(GameObject& hero) {
  if (Player* p = Hero(hero)) p->SaveInventory();
}
void LoopServices::Impl::HeroDeactivateBoosters(GameObject& hero) {
  if (Player* p = Hero(hero))
    if (p->Inventory()) p->Inventory()->DeactivateActiveBoosters();
}
int LoopServices::Impl::HeroMaxHealth(GameObject& hero) {
  Player* p = Hero(hero);
  return p ? p->MaxHealth() : FlowServices::HeroMaxHealth(hero);
}
int LoopServices::Impl::HeroHealth(GameObject& hero) {
  Player* p = Hero(hero);
  return p ? p->Health() : FlowServices::HeroHealth(hero);
}
void LoopServices::Impl::HeroSetHealth(GameObject& hero, int health) {
  if (Player* p = Hero(hero)) p->SetHealth(health);
  else FlowServices::HeroSetHealth(hero, health);
}
int LoopServices::Impl::HeroKilledEnemies(GameObject& hero) {
  Player* p = Hero(hero);
  return p ? p->KilledEnemiesCount : FlowServices::HeroKilledEnemies(hero);
}
void LoopServices::Impl::HeroSetKilledEnemies(GameObject& hero, int count) {
  if (Player* p = Hero(hero)) p->KilledEnemiesCount = count;
  else FlowServices::HeroSetKilledEnemies(hero, count);
}
int LoopServices::Impl::HeroLoseCountHP(GameObject& hero) {
  Player* p = Hero(hero);
  return p ? p->LoseCountHP : 0;
}
void LoopServices::Impl::HeroResetCounters(GameObject& hero) {
  if (Player* p = Hero(hero)) {
    // The kill count is left alone here; it has its own setter.
    p->PickHP = 0;
    p->LoseCountHP = 0;
  }
}
void LoopServices::Impl::HeroContinueAtDeathPosition(GameObject& hero, int health) {
  Player* p = Hero(hero);
  if (!p) return;
  // Position and health are set before Respawn, so the hero comes back where it died and with the
  // given health. Without a Player nothing happens.
  p->PlayerTeleport(p->PlayerDeathPosition);
  p->SetHealth(health);
  p->Respawn();
  p->Invulnerability(p->InvulnerabilityDuration());
  // Blinking gets the same duration as the invulnerability, so the player can see how long the
  // protection lasts.
  p->BlinkEffect(Player::BlinkHalfCycle, p->InvulnerabilityDuration());
}

}  // namespace kf
