#include "core/BaseLevel.h"

#include "platform/services/RandomSource.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "core/DifficultyRepository.h"
#include "core/Pause.h"
#include "core/Stage.h"
#include "core/StartElevator.h"
#include "core/StaticGameObserver.h"
#include "core/TimeControll.h"
#include "core/TimerStage.h"
#include "economy/IChestRewards.h"
#include "enemies/IEnemies.h"
#include "narrative/IDialogues.h"
#include "platform/assets/Instantiate.h"
#include "platform/render/Camera.h"
#include "player/IHero.h"
#include "player/IHeroControl.h"
#include "skins/ISkins.h"
#include "ui/IHud.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Fields.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"

namespace kf {

void BaseLevel::Describe(FieldVisitor& f) {
  f("BossAttackSpeed", BossAttackSpeed);
  f("player", player_);
  f("bossPrefab", bossPrefab_);
  f("stages", stages);
  f("StageColorScheme", stageColorScheme);
  f("LevelMenuBackground", LevelMenuBackground);
  f("LevelMenuColor", LevelMenuColor);
  f("bossFadeTime", bossFadeTime);
}

IHero* BaseLevel::Hero() const { return player_ ? player_->GetComponent<IHero>() : nullptr; }

void BaseLevel::Awake() {
  ServiceLocator& services = Services();
  hud_ = services.Ref<IHud>();
  chestRewards_ = services.Ref<IChestRewards>();
  skins_ = services.Ref<ISkins>();
  dialogues_ = services.Ref<IDialogues>();
  enemies_ = services.Ref<IEnemies>();
  int level = 1, stage = 0;
  IHero* hero = Hero();
  // The hero died and the application was left before a new try: back to stage 0.
  if (hero && hero->Health() == 0) {
    currStageNumber_ = 0;
    StaticGameObserver::LoadStartProgress(level, stage);
    StaticGameObserver::SaveProgress(level, 0);
  }
  StaticGameObserver::LoadStartProgress(level, stage);
  if (stage == 0 && hero) hero->SetHealth(hero->MaxHealth());
}

void BaseLevel::Update() {
  if (Input::GetKeyDown("D")) {  // developer shortcut: the level at once, as skipped
    currStageNumber_ = StageCountOnLevel;
    StageFinish(true);
  }
}

void BaseLevel::RestartStage() {
  if (currentStage_) UnloadStage(currentStage_.get());
  if (IHero* hero = Hero()) hero->Respawn();
  LoadStage(currStageNumber_);
}

void BaseLevel::LoadNextStage(float delay) { StartRoutine(LoadNextStageWithDelay(delay)); }

Routine BaseLevel::LoadNextStageWithDelay(float delay) {
  co_await WaitSeconds{delay};
  co_await WaitWhile{[] { return Pause::IsPause; }};
  if (currentStage_) UnloadStage(currentStage_.get());
  LoadStage(currStageNumber_);
}

Routine BaseLevel::EnemiesStartAttack(float delay) {
  co_await WaitSeconds{delay};
  Stage* stage = currentStage_.get();
  if (!stage) co_return;
  if (IEnemies* enemies = enemies_.get()) enemies->StartAttacks();
}

Routine BaseLevel::StageScriptWithoutDialogue(int num) {
  Ref<Stage> stage = currentStage_;
  if (!stage || !player_) co_return;
  Ref<StartElevator> start;
  if (stage->startElevator) start = Ref<StartElevator>(stage->startElevator->gameObject().GetComponent<StartElevator>());
  co_await WaitSeconds{1.5f};  // when the dialogue would start
  // The hero rides in first; a stage without a start elevator goes on at once.
  // (A plain loop: a capturing lambda inside a co_await expression is destroyed twice by GCC 12.)
  while (start && !(start->started() && !start->entryRunning())) co_await NextFrame{};
  co_await WaitWhile{[] { return Pause::IsPause; }};
  if (!stage || !player_) co_return;
  if (num != 0) {
    if (IHero* hero = Hero()) hero->Control().EndControll();
    co_await EnemiesStartAttack(0);
    co_return;
  }
  if (!stage->endElevator) co_return;
  const float targetX = stage->endElevator->position().x;
  if (IHero* hero = Hero()) {
    // Toward the end car, at +x: direction -1 turns the model to face +x (as a launch to the right does).
    hero->Control().PlayerDirection(-1.0f);
    hero->Control().PlayerRun();
  }
  // Until the stage sees the hero at its end elevator, which then takes over.
  while (stage && player_ && !stage->stageCompleted()) {
    IHero* hero = Hero();
    glm::vec3 p = hero ? hero->Position() : player_->transform().position();
    if (p.x >= targetX) break;
    p.x = std::min(targetX, p.x + RunSpeed * Time::deltaTime());
    if (hero) hero->Control().SetPosition(p);
    else player_->transform().SetPosition(p);
    co_await NextFrame{};
  }
  if (player_)
    if (IHero* hero = Hero()) hero->Control().PlayerStay();
}

Routine BaseLevel::BossFade(float time, GameObject* bossObject) {
  Ref<GameObject> boss(bossObject);
  if (!boss) co_return;
  std::vector<std::shared_ptr<Material>> fading;
  for (Renderer* r : boss->GetComponentsInChildren<Renderer>(true))
    for (auto& m : r->GetMaterials())
      if (m && m->HasProperty("_Fade")) fading.push_back(m);
  for (float t = time; t > 0 && boss;) {
    for (auto& m : fading) m->SetFloat("_Fade", t / time);
    t -= Time::deltaTime();
    co_await NextFrame{};
  }
  if (!boss) co_return;
  if (Transform* effect = boss->transform().Find("FadeEffect")) {
    if (Stage* s = currentStage_.get()) effect->SetParent(&s->transform());  // outlives the boss
    if (auto* ps = effect->gameObject().GetComponent<ParticleSystem>()) ps->Play();
  }
}

void BaseLevel::LoadStage(int num) {
  const auto& list = GetStages();
  if (num < 0 || num >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(num)]) {
    Log::Error("level ", GetNumLevel(), " has no stage template at index ", num, " (", list.size(),
               " templates); nothing loaded");
    return;
  }
  if (IHero* hero = Hero()) hero->ResetStageCounters();
  if (IChestRewards* rewards = chestRewards_.get()) rewards->ClearRewardItems();
  cameraMirrored_ = num == 0 && GetNumLevel() % 2 == 0;
  if (Camera* cam = Camera::main()) cam->mirror = cameraMirrored_;
  Load.Invoke();  // the fade camera listens here

  GameObject* go = Instantiate(*list[static_cast<std::size_t>(num)], glm::vec3(0), glm::quat(1, 0, 0, 0));
  Stage* stage = go ? go->GetComponent<Stage>() : nullptr;
  if (!stage) {
    Log::Error("stage template \"", list[static_cast<std::size_t>(num)]->assetName(), "\" has no Stage on its root");
    if (go) Destroy(go);
    return;
  }
  currentStage_ = Ref<Stage>(stage);
  stage->SetLevel(this);

  if (!stageColorScheme || stageColorScheme->assetName() != "Japan3ColorScheme")
    if (Transform* star = go->transform().Find("StarBlink")) star->gameObject().SetActive(false);

  if (TimeControll::Singleton) TimeControll::Singleton->UnpauseTimeControl();
  Time::SetTimeScale(1.0f);
  Time::SetFixedDeltaTime(0.02f);
  if (IHud* hud = hud_.get()) {
    hud->SetLevelAndStageText(GetNumLevel(), num + 1);
    hud->SetDifficultyText(
        (DifficultyRepository::Instance ? DifficultyRepository::Instance->CurrentDifficultyConfig() : 0) + 1);
  }
  if (stageColorScheme) stageColorScheme->Apply(*stage);

  IDialogues* dialogues = dialogues_.get();
  if (!dialogues || !dialogues->StartStageDialogue(*this, *stage)) {
    // These two stages hand control over in their dialogue; without one they would never move on.
    if (num == 0 || num == static_cast<int>(list.size()) - 1)
      StartRoutine(StageScriptWithoutDialogue(num));
    else
      StartRoutine(EnemiesStartAttack(0.5f));
  }

  if (num == static_cast<int>(list.size()) - 1) {
    if (bossPrefab_ && stage->BossPlace) {
      const Template& t = *bossPrefab_;
      const glm::quat rot = t.root() ? t.root()->transform().rotation() : glm::quat(1, 0, 0, 0);
      GameObject* boss = SpawnBoss(&t, stage->BossPlace->position(), rot);
      boss_ = Ref<GameObject>(boss);
      if (boss) boss->transform().SetParent(&stage->transform());
    } else {
      Log::Warning("level ", GetNumLevel(), ": the boss stage has no boss template or no BossPlace; no boss");
    }
  }

  stage->InitStage(player_.get());
  CallLoadStage();
  TimerStage::StartRecord();
}

void BaseLevel::AttachStageAndRespawn() {
  if (Stage* s = currentStage_.get()) {
    s->StageComplete.Remove(this, &BaseLevel::StageFinish);
    s->StageComplete.Add(this, &BaseLevel::StageFinish);
  }
  if (IHero* hero = Hero()) hero->Respawn();
}

void BaseLevel::UnloadStage(Stage* stage) {
  if (!stage) return;
  stage->DisableStage();
  stage->StageComplete.Remove(this, &BaseLevel::StageFinish);
  Destroy(&stage->gameObject());
  if (currentStage_.get() == stage) currentStage_.Reset();
  CallUnloadStage();
}

void BaseLevel::RestartLevel() {
  if (currentStage_) UnloadStage(currentStage_.get());
  boss_.Reset();
  currStageNumber_ = 0;
  LoadStage(0);
}

GameObject* BaseLevel::SpawnBoss(const Template* prefab, const glm::vec3& position, const glm::quat& rotation) {
  if (!prefab) return nullptr;
  GameObject* boss = Instantiate(*prefab, position, rotation);
  if (!boss) return nullptr;
  if (IHeroEnemy* enemy = EnemyOn(boss)) enemy->MakeBoss(BossAttackSpeed);
  if (IHud* hud = hud_.get()) hud->SetBossBar(boss);
  return boss;
}

void BaseLevel::StageFinish(bool skip) {
  // A live stage finishes once. A skip (the developer keys, a stage skipped for
  // an advertisement) finishes it from outside while the hero may still walk
  // into its end elevator behind the stage-complete screen: that must not
  // finish the level's next stage too.
  if (Stage* live = currentStage_.get()) live->StageComplete.Remove(this, &BaseLevel::StageFinish);
  const int old = currStageNumber_;
  currStageNumber_ += 1;
  if (old < static_cast<int>(GetStages().size()) - 1) {
    StaticGameObserver::SaveProgress(GetNumLevel(), currStageNumber_);
    StageComplete.Invoke(skip);
    return;
  }
  FinishLastStage(skip);
}

void BaseLevel::FinishLastStage(bool skip) {
  UpdatePrevBosses(BossName());
  const int last = static_cast<int>(GetStages().size()) - 1;
  SetPrevStageLevelIdx(std::clamp(GetNumLevel() - 1, 0, std::max(last, 0)));
  const int level = GetNumLevel();
  StaticGameObserver::SaveProgress(level < std::numeric_limits<int>::max() ? level + 1 : level, 0);
  LevelComplete.Invoke(skip);
}

std::string BaseLevel::BossName() const {
  if (!bossPrefab_) return "";
  return bossPrefab_->root() ? bossPrefab_->root()->name : bossPrefab_->assetName();
}

std::vector<std::string> BaseLevel::GetPrevLevelBosses() {
  const std::string v = Prefs::GetString(PrevLevelBossesKey, "");
  std::vector<std::string> out;
  if (v.empty()) return out;
  std::stringstream s(v);
  std::string item;
  while (std::getline(s, item, ',')) out.push_back(item);
  if (!v.empty() && v.back() == ',') out.push_back("");
  return out;
}

void BaseLevel::UpdatePrevBosses(const std::string& bossName) {
  auto list = GetPrevLevelBosses();
  if (list.size() > 2) {
    list[0] = list[1];
    list[1] = list[2];
    list[2] = bossName;
  } else {
    list.push_back(bossName);
  }
  std::string joined;
  for (std::size_t i = 0; i < list.size(); ++i) joined += (i ? "," : "") + list[i];
  Prefs::SetString(PrevLevelBossesKey, joined);  // reaches storage with the next flush
}

int BaseLevel::PrevStageLevelIdx() { return Prefs::GetInt(PrevStageLevelIdxKey, 0); }
void BaseLevel::SetPrevStageLevelIdx(int value) {
  Prefs::SetInt(PrevStageLevelIdxKey, value);
  Prefs::Save();
}

std::vector<StageIconParams> BaseLevel::GetStageIconParams() const {
  const int n = static_cast<int>(GetStages().size());
  std::vector<StageIconParams> out;
  for (int i = 0; i + 1 < n; ++i) {
    StageIconParams p;
    p.Bonus = false;
    p.Boss = i + 1 == n - 1;
    p.Completed = i + 1 < currStageNumber_;
    p.Current = i + 1 == currStageNumber_;
    p.Skin = skins_ && skins_->SkinOfferedAt(GetNumLevel(), i + 2);
    out.push_back(p);
  }
  return out;
}

int BaseLevel::GetRandomWithExclusion(RandomSource& random, int start, int end, const std::vector<int>& exclude) {
  const int span = end - start - static_cast<int>(exclude.size());
  if (span < 0) {
    // One stage set or one boss leaves nothing to draw from; the validator rejects such data.
    Log::Error("GetRandomWithExclusion: nothing to choose in [", start, ", ", end, "] without ", exclude.size(),
               " excluded values; using ", start);
    return start;
  }
  int r = random.RangeInclusive(0, span) + start;
  std::size_t i = 0;
  while (i < exclude.size() && r + static_cast<int>(i) >= exclude[i]) ++i;
  return r + static_cast<int>(i);
}

int BaseLevel::GetCyclicValue(int repeatFromValue, int value, int valueCount) {
  if (value < valueCount) return valueCount == 0 ? 0 : value % valueCount;
  const int n = valueCount - repeatFromValue + 1;
  if (n <= 0) return repeatFromValue;
  return repeatFromValue + (value - repeatFromValue) % n;
}

}  // namespace kf
