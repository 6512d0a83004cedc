/*
 * Runs one stage from creation to unloading. Awake gathers the scene's breakables; InitStage then
 * resets what an earlier try left, places the hero, subscribes to the enemy list and loads the
 * stage events. From then on Update checks for completion and drives the events, while the enemy
 * callbacks count kills on the hero. DisableStage unsubscribes and unloads the events. Hero() and
 * the distance check depend on the player object that InitStage stores.
 */
#include "core/Stage.h"

#include <cmath>

#include "core/BaseLevel.h"
#include "core/EventManager.h"
#include "core/GameHandler.h"
#include "economy/IChests.h"
#include "enemies/IBreakable.h"
#include "enemies/IEnemies.h"
#include "player/IHero.h"
#include "platform/assets/Fields.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Objects.h"

namespace kf {

KF_REGISTER_COMPONENT(Stage);

void Stage::Describe(FieldVisitor& f) {
  f("widthStage", widthStage);
  f("hegihtStage", hegihtStage);
  f("startElevator", startElevator);
  f("endElevator", endElevator);
  f("Wallstripes", Wallstripes);
  f("Walls", Walls);
  f("Floor", Floor);
  f("ElevatorDoors", ElevatorDoors);
  f("ElevatorFrames", ElevatorFrames);
  f("Balks", Balks);
  f("Windows", Windows);
  f("Background", Background);
  f("BossPlace", BossPlace);
  f("NarrativeBossPlace", NarrativeBossPlace);
  f("EnvVisualType", EnvVisualType);
  f("stageEvents", stageEvents);
}

namespace {
// Walks depth first and stops at an inactive object, so its whole subtree is left out. Each hit
// pairs the component with its interface pointer, which lets Breakables() drop those that have
// since gone.
void CollectActive(GameObject& go, std::vector<TargetRef<IBreakable>>& out) {
  if (!go.activeInHierarchy()) return;
  for (auto& c : go.components())
    if (!c->IsDestroying())
      if (auto* t = dynamic_cast<IBreakable*>(c.get())) out.emplace_back(*c, t);
  for (Transform* ch : go.transform().children()) CollectActive(ch->gameObject(), out);
}
}  // namespace

void Stage::Awake() {
  enemies_ = Services().Ref<IEnemies>();
  breakables_.clear();
  if (Scene* s = scene())
    for (GameObject* root : s->rootObjects()) CollectActive(*root, breakables_);
}

// Looked up afresh on each call, so it gives null before InitStage and after the player object is
// gone.
IHero* Stage::Hero() const { return playerStage_ ? playerStage_->GetComponent<IHero>() : nullptr; }

std::vector<IBreakable*> Stage::Breakables() const {
  std::vector<IBreakable*> out;
  for (auto& b : breakables_)
    if (IBreakable* p = b.get()) out.push_back(p);
  return out;
}

std::vector<IHeroChest*> Stage::Chests() const {
  std::vector<IHeroChest*> out;
  for (auto& c : chests_)
    if (IHeroChest* p = c.get()) out.push_back(p);
  return out;
}

namespace {
// Unlike CollectActive, this also skips the whole subtree of an object that is being destroyed.
void CollectActiveChests(GameObject& go, std::vector<TargetRef<IHeroChest>>& out) {
  if (!go.activeInHierarchy() || go.IsDestroying()) return;
  for (auto& c : go.components())
    if (!c->IsDestroying())
      if (auto* t = dynamic_cast<IHeroChest*>(c.get())) out.emplace_back(*c, t);
  for (Transform* ch : go.transform().children()) CollectActiveChests(ch->gameObject(), out);
}
}  // namespace

// Every active chest of the scene, this stage's and any a test or an earlier
// try left standing (a chest of a destroyed stage is on its way out and skipped).
void Stage::CollectChests() {
  chests_.clear();
  if (Scene* s = scene())
    for (GameObject* root : s->rootObjects()) CollectActiveChests(*root, chests_);
}

void Stage::SetLevel(BaseLevel* level) { level_ = Ref<BaseLevel>(level); }

namespace {
// Every breakable under `go`, inactive ones and ones on their way out included.
void CollectAll(GameObject& go, std::vector<IBreakable*>& out) {
  for (auto& c : go.components())
    if (auto* t = dynamic_cast<IBreakable*>(c.get())) out.push_back(t);
  for (Transform* ch : go.transform().children()) CollectAll(ch->gameObject(), out);
}
}  // namespace

void Stage::ClearBrokenDebris() {
  Scene* s = scene();
  if (!s) return;
  // Gathered in full before anything is cleared, so changes ClearDebris makes to the hierarchy
  // cannot disturb the walk.
  std::vector<IBreakable*> all;
  for (GameObject* root : s->rootObjects()) CollectAll(*root, all);
  for (IBreakable* b : all)
    if (b->IsBroken()) b->ClearDebris();
}

void Stage::AttachEnemies() {
  // Dropping the old subscription first keeps a repeated InitStage from counting each kill twice.
  DetachEnemies();
  IEnemies* list = enemies_.get();
  if (!list) return;
  attachedEnemies_ = list;
  attachedToken_[0] = list->EnemyDead().Add(this, &Stage::SingletonOnEnemyDead);
  attachedToken_[1] = list->EnemiesOver().Add(this, &Stage::EnemyKillOnStage);
}

// The tokens mean something only to the list that issued them, so Remove is called only if the
// service is still that same list. Otherwise just the pointer is forgotten, which also makes a
// second call harmless.
void Stage::DetachEnemies() {
  // The list may be the next stage's by now; the one attached to is the one detached from.
  if (IEnemies* list = enemies_.get(); list && list == attachedEnemies_) {
    list->EnemyDead().Remove(attachedToken_[0]);
    list->EnemiesOver().Remove(attachedToken_[1]);
  }
  attachedEnemies_ = nullptr;
}

// Covers a stage destroyed without DisableStage.
void Stage::OnDestroy() { DetachEnemies(); }

void Stage::InitStage(GameObject* player) {
  // Walls broken on an earlier try leave their debris lying: a new try starts clean.
  ClearBrokenDebris();
  if (GameHandler::Singleton) GameHandler::Singleton->LevelFinishStats()->ClearStats();
  // Collected before the announcement: the chest controller fills these.
  CollectChests();
  if (auto* events = Services().FindService<EventManager>()) events->OnStageInited.Invoke(*this);
  // Has to be set before Hero() is called below, since Hero() reads it. Listeners of OnStageInited
  // run before this line and do not see the new player yet.
  playerStage_ = Ref<GameObject>(player);
  if (player) {
    player->SetActive(true);
    IHero* hero = Hero();
    // Zeroed before AttachEnemies, so that kills of this try count from 0.
    if (hero) hero->SetKilledEnemies(0);
    if (startElevator) {
      if (hero) hero->Teleport(startElevator->position());
      else player->transform().SetPosition(startElevator->position());
    }
  }
  AttachEnemies();
  // Comes after the teleport because load handlers may measure from the hero's position, as
  // StageArrowToElevator does for its start distance. SetStage goes first for the same reason:
  // they reach the hero through the stage.
  for (auto& ev : stageEvents) {
    if (!ev) continue;
    ev->SetStage(this);
    ev->CallLoadStage();
  }
}

bool Stage::IsBossDead() const {
  BaseLevel* level = level_.get();
  if (!level && GameHandler::Singleton) level = GameHandler::Singleton->Level();
  GameObject* boss = level ? level->Boss() : nullptr;
  // No boss counts as a dead one, so such a stage is finished by distance alone. The same holds
  // for a boss object without an IHeroEnemy.
  if (!boss) return true;
  const IHeroEnemy* enemy = EnemyOn(boss);
  return !enemy || enemy->IsDead();
}

float Stage::GetDistToEnd() const {
  // Far beyond CompletionDistance, so a stage without a player or an end elevator never completes.
  if (!playerStage_ || !endElevator) return 1e30f;
  const IHero* hero = Hero();
  return glm::distance(hero ? hero->Position() : playerStage_->transform().position(), endElevator->position());
}

glm::vec2 Stage::GetWidth() const {
  // A range along z, not x: width 30 at z = 5 gives -10 to 20.
  const float z = transform().position().z;
  return {z - widthStage / 2, z + widthStage / 2};
}

std::optional<glm::vec2> Stage::HorizontalSpan() const {
  const Transform* left = transform().Find("Borders/Left");
  const Transform* right = transform().Find("Borders/Right");
  if (!left || !right) return std::nullopt;
  // Takes each border as a box one unit wide before scaling and centred on its position. A left
  // wall at x = -10 with scale 1 has its inner face at -9.5. The absolute value allows for
  // mirrored scales.
  const float l = left->position().x + std::fabs(left->lossyScale().x) * 0.5f;
  const float r = right->position().x - std::fabs(right->lossyScale().x) * 0.5f;
  // Written as a negation so that NaN is rejected along with walls that touch or cross.
  if (!(l < r)) return std::nullopt;
  return glm::vec2(l, r);
}

void Stage::Update() {
  if (!stageCompleted_ && playerStage_ && endElevator && IsBossDead() && GetDistToEnd() < CompletionDistance) {
    // Marked first: a listener that reloads the stage must not see this one finish twice.
    stageCompleted_ = true;
    StageComplete.Invoke(false);
    enemyOver_ = false;
  }
  for (auto& ev : stageEvents)
    if (ev) ev->CallUpdateStage();
}

void Stage::LateUpdate() {
  for (auto& ev : stageEvents)
    if (ev) ev->CallLateUpdateStage();
}

void Stage::DisableStage() {
  DetachEnemies();
  for (auto& ev : stageEvents)
    if (ev) ev->CallUnLoadStage();
}

void Stage::SingletonOnEnemyDead() {
  // The count lives on the hero, so a kill without one is not counted.
  if (IHero* hero = Hero()) hero->SetKilledEnemies(hero->KilledEnemies() + 1);
}

void Stage::EnemyKillOnStage() { enemyOver_ = true; }

}  // namespace kf
