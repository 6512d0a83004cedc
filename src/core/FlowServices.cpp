/*
 * Provides the default behaviour behind the level flow's service calls. Callers go through Get,
 * which returns the installed object or a shared default one; the virtual methods then forward to
 * the game's singletons or to components found on the object passed in. Where a singleton or
 * component is absent, a call does nothing, returns a neutral value or takes a simpler direct
 * route. Health lives in the preferences, while the kill count is held in the services object
 * itself.
 */
#include "core/FlowServices.h"

#include <algorithm>

#include "core/BaseLevel.h"
#include "core/DifficultyRepository.h"
#include "core/TimeControll.h"
#include "core/TimerStage.h"
#include "core/GameHandler.h"
#include "core/PlaceholderEnemy.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "player/Player.h"
#include "player/PlayerStateController.h"

namespace kf {

namespace {
// Built on first use and kept for the rest of the run, so the kill count in it survives a switch
// to other services and back.
FlowServices& Defaults() {
  static FlowServices d;
  return d;
}
// Not owned: whoever installs services must call Set with null before destroying them, or Get
// would return a dangling reference.
FlowServices* g_services = nullptr;
constexpr const char* kHealthKey = "CurrHP";
}  // namespace

FlowServices& FlowServices::Get() { return g_services ? *g_services : Defaults(); }
void FlowServices::Set(FlowServices* services) { g_services = services; }

void FlowServices::ShowRewarded(const std::string&, std::function<void()>, std::function<void()> dismiss) {
  // No advertising yet: the advertisement is declined.
  if (dismiss) dismiss();
}

void FlowServices::ShowStageComplete() {
  // Stands in for the stage-complete screen until it exists: leads on at once.
  GameHandler* gh = GameHandler::Singleton;
  // The stage number decides the way on: in a level of 5 stages, number 4 loads the next stage and
  // number 5 passes the level. Both are asked for with a delay of 0.
  BaseLevel* level = gh ? gh->Level() : nullptr;
  if (!level) return;
  if (level->CurrStageNumber() < static_cast<int>(level->GetStages().size()))
    level->LoadNextStage(0);
  else
    gh->LevelPassedWithDelay(0);
}

// Without a time controller the scale is applied directly, so a requested change still takes
// effect; pausing and unpausing have nothing to act on then and are skipped.
void FlowServices::ChannelTimeTo(float scale) {
  if (TimeControll::Singleton) TimeControll::Singleton->ChannelTimeTo(scale);
  else TimeControll::ApplyTimeScale(scale);
}
void FlowServices::PauseTimeControl() {
  if (TimeControll::Singleton) TimeControll::Singleton->PauseTimeControl();
}
void FlowServices::UnpauseTimeControl() {
  if (TimeControll::Singleton) TimeControll::Singleton->UnpauseTimeControl();
}
void FlowServices::StartStageTimer() { TimerStage::StartRecord(); }
float FlowServices::StageTimerSeconds() { return TimerStage::GetRecrodS(); }

// Without a repository the index reads 0, the same as the first configuration, so a caller cannot
// tell the two apart.
int FlowServices::DifficultyIndex() {
  return DifficultyRepository::Instance ? DifficultyRepository::Instance->CurrentDifficultyConfig() : 0;
}
void FlowServices::StepUpDifficulty() {
  if (DifficultyRepository::Instance) DifficultyRepository::Instance->StepUpDifficulty();
}
void FlowServices::StepDownDifficulty() {
  if (DifficultyRepository::Instance) DifficultyRepository::Instance->StepDownDifficulty();
}
void FlowServices::ClearStats() {
  if (GameHandler::Singleton) GameHandler::Singleton->LevelFinishStats()->ClearStats();
}
void FlowServices::SetStatsEnemiesKilled(int count) {
  if (GameHandler::Singleton) GameHandler::Singleton->LevelFinishStats()->SetEnemiesKilled(count);
}

// An object without a PlaceholderEnemy component counts as alive, so services for another enemy
// type must override this.
bool FlowServices::IsEnemyDead(GameObject& enemy) {
  if (auto* e = enemy.GetComponent<PlaceholderEnemy>()) return e->IsDead();
  return false;
}

void FlowServices::EnemyStartAttack(GameObject& enemy) {
  if (auto* e = enemy.GetComponent<PlaceholderEnemy>()) e->StartAttack();
}

void FlowServices::PaintSurface(GameObject& surface, const std::string& material, int slot) {
  // The block is told first, even when the object has no renderer or the material name is empty;
  // the early return below concerns the renderer alone.
  if (auto* b = surface.GetComponent<StageBlock>()) b->SetMaterial(material, slot);
  auto* r = surface.GetComponent<Renderer>();
  if (!r || material.empty()) return;
  // A negative slot takes the single-material path. Otherwise the slot must already exist: with
  // two materials, 0 and 1 are replaced, while 2 is logged and changes nothing.
  if (slot < 0) {
    r->SetSharedMaterial(Material::LoadOrPlaceholder(material));
  } else if (slot < r->materialCount()) {
    r->SetSharedMaterialAt(slot, Material::LoadOrPlaceholder(material));
  } else {
    Log::Error("\"", surface.name, "\" has no material slot ", slot, " for ", material,
               " (window renderers need at least two slots)");
  }
}

void FlowServices::SetSkyMaterial(const std::string& material) {
  if (!material.empty()) RenderSettings::SetSkybox(Material::LoadOrPlaceholder(material));
}

void FlowServices::SetFogColor(const glm::vec4& color) { RenderSettings::SetFogColor(color); }

void FlowServices::SetCameraMirrored(bool mirrored) {
  if (Camera* cam = Camera::main()) cam->mirror = mirrored;
}

glm::vec3 FlowServices::HeroPosition(GameObject& hero) { return hero.transform().position(); }
void FlowServices::HeroTeleport(GameObject& hero, const glm::vec3& p) { hero.transform().SetPosition(p); }

int FlowServices::HeroHealth(GameObject& hero) {
  // With nothing stored the hero has full health. Clamping on reading too covers a stored value
  // above the current maximum: 130 reads as 100 with the default limit.
  return std::clamp(Prefs::GetInt(kHealthKey, HeroMaxHealth(hero)), 0, HeroMaxHealth(hero));
}
void FlowServices::HeroSetHealth(GameObject& hero, int health) {
  // The limit comes from the virtual HeroMaxHealth, so an override of it changes reading and
  // writing together.
  Prefs::SetInt(kHealthKey, std::clamp(health, 0, HeroMaxHealth(hero)));
  Prefs::Save();
}
void FlowServices::HeroEndControl(GameObject& hero) {
  if (auto* p = hero.GetComponent<Player>()) p->StateController().EndControll();
}
void FlowServices::HeroRun(GameObject& hero) {
  if (auto* p = hero.GetComponent<Player>()) {
    // The direction is set before the run starts, so the hero heads along positive x whichever way
    // it faced before.
    p->StateController().PlayerDirection(1.0f);
    p->StateController().PlayerRun();
  }
}
void FlowServices::HeroStay(GameObject& hero) {
  if (auto* p = hero.GetComponent<Player>()) p->StateController().PlayerStay();
}
void FlowServices::HeroScriptedMove(GameObject& hero, const glm::vec3& position) {
  // A Player is moved through its state controller, the same route as the other scripted calls; a
  // plain object has just its transform to set.
  if (auto* p = hero.GetComponent<Player>()) p->StateController().SetPosition(position);
  else hero.transform().SetPosition(position);
}

// The hero argument is ignored: there is one count per services object, so two heroes would share
// it, and installing other services switches to their count.
int FlowServices::HeroKilledEnemies(GameObject&) { return killed_; }
void FlowServices::HeroSetKilledEnemies(GameObject&, int count) { killed_ = count; }

}  // namespace kf
