/*
 * Runs one level as a row of stage templates, from the opening to the boss stage. LoadStage builds
 * a stage, resets time and the HUD, starts its scene and, on the last stage, spawns the boss.
 * AttachStageAndRespawn subscribes StageFinish, which advances currStageNumber_ and saves
 * progress; LoadNextStage and RestartStage unload the old stage before they load. The dialogue
 * scene runs as a routine over many frames and compares currentStage_ with the stage it began on,
 * which is how it notices an unload.
 */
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
#include "core/EndElevator.h"
#include "core/LiftDoor.h"
#include "narrative/DialogueData.h"
#include "narrative/IDialoguePanel.h"
#include "narrative/IDialogues.h"
#include "player/IAimHint.h"
#include "player/ICameraControl.h"
#include "platform/assets/Instantiate.h"
#include "platform/render/Camera.h"
#include "player/IHero.h"
#include "player/IHeroControl.h"
#include "skins/ISkins.h"
#include "ui/IHud.h"
#include "platform/assets/Fields.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"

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
  f("canvas", canvas);
  f("playerReplicaUiPrefab", playerReplicaUiPrefab);
  f("bossReplicaUiPrefab", bossReplicaUiPrefab);
}

IHero* BaseLevel::Hero() const { return player_ ? player_->GetComponent<IHero>() : nullptr; }

void BaseLevel::Awake() {
  ServiceLocator& services = Services();
  hud_ = services.Ref<IHud>();
  chestRewards_ = services.Ref<IChestRewards>();
  skins_ = services.Ref<ISkins>();
  dialogues_ = services.Ref<IDialogues>();
  dialoguePanel_ = services.Ref<IDialoguePanel>();
  enemies_ = services.Ref<IEnemies>();
  aimHint_ = services.Ref<IAimHint>();
  camera_ = services.Ref<ICameraControl>();
  int level = 1, stage = 0;
  IHero* hero = Hero();
  // The hero died and the application was left before a new try: back to stage 0.
  if (hero && hero->Health() == 0) {
    currStageNumber_ = 0;
    StaticGameObserver::LoadStartProgress(level, stage);
    StaticGameObserver::SaveProgress(level, 0);
  }
  // Read again after the possible reset, so a hero who came back dead is seen at stage 0 and
  // healed by the next line.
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
  // The swap also waits for a pause to end, so no stage is replaced under a paused game.
  // currStageNumber_ is read after both waits.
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

Routine BaseLevel::BossFade(float time, GameObject* bossObject) {
  // The Ref lets the loop notice a boss destroyed between frames, where the raw pointer would
  // dangle.
  Ref<GameObject> boss(bossObject);
  if (!boss) co_return;
  std::vector<std::shared_ptr<Material>> fading;
  for (Renderer* r : boss->GetComponentsInChildren<Renderer>(true))
    for (auto& m : r->GetMaterials())
      if (m && m->HasProperty("_Fade")) fading.push_back(m);
  for (float t = time; t > 0 && boss;) {
    // Runs from 1 downwards: with a time of 2 and t at 0.5 the material gets 0.25. The loop ends
    // before zero is written; the caller destroys the boss afterwards.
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

// Builds the stage at index num, 0 being the opening. A bad index is logged and changes nothing;
// an instance without a Stage is destroyed again. The caller must unload the previous stage first,
// since currentStage_ is simply overwritten here.
void BaseLevel::LoadStage(int num) {
  const auto& list = GetStages();
  if (num < 0 || num >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(num)]) {
    Log::Error("level ", GetNumLevel(), " has no stage template at index ", num, " (", list.size(),
               " templates); nothing loaded");
    return;
  }
  if (IHero* hero = Hero()) hero->ResetStageCounters();
  if (IChestRewards* rewards = chestRewards_.get()) rewards->ClearRewardItems();
  // Mirrors the opening of even levels: level 4 is mirrored at index 0 but not at index 1, and
  // level 3 not at all. Set on each load, it also undoes the previous stage's mirror.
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

  // Whatever speed the last stage ended at, the clock goes back to normal, with 50 fixed steps per
  // second.
  if (TimeControll::Singleton) TimeControll::Singleton->UnpauseTimeControl();
  Time::SetTimeScale(1.0f);
  Time::SetFixedDeltaTime(0.02f);
  if (IHud* hud = hud_.get()) {
    // The strip marks the stage that starts now (the elevator ride shows it), whichever way it was reached.
    hud->SetStageIcons(GetStageIconParams());
    hud->SetLevelAndStageText(GetNumLevel(), num + 1);
    hud->SetDifficultyText(
        (DifficultyRepository::Instance ? DifficultyRepository::Instance->CurrentDifficultyConfig() : 0) + 1);
  }
  if (stageColorScheme) stageColorScheme->Apply(*stage);

  // Runs before the fighting boss is spawned, so on a boss stage with both places the last
  // SetBossBar call, made in SpawnBoss, is for the fighter and not for the talking boss.
  StartStageDialogue(num, *stage);

  if (num == static_cast<int>(list.size()) - 1) {
    if (bossPrefab_ && stage->BossPlace) {
      const Template& t = *bossPrefab_;
      const glm::quat rot = t.root() ? t.root()->transform().rotation() : glm::quat(1, 0, 0, 0);
      GameObject* boss = SpawnBoss(&t, stage->BossPlace->position(), rot);
      boss_ = Ref<GameObject>(boss);
      // As a child of the stage, the boss goes when UnloadStage destroys the stage object.
      if (boss) boss->transform().SetParent(&stage->transform());
    } else {
      Log::Warning("level ", GetNumLevel(), ": the boss stage has no boss template or no BossPlace; no boss");
    }
  }

  stage->InitStage(player_.get());
  CallLoadStage();
  TimerStage::StartRecord();
}

// Removing before adding keeps a single subscription however often this is called; a second one
// could run StageFinish twice and advance the stage number by two.
void BaseLevel::AttachStageAndRespawn() {
  if (Stage* s = currentStage_.get()) {
    s->StageComplete.Remove(this, &BaseLevel::StageFinish);
    s->StageComplete.Add(this, &BaseLevel::StageFinish);
  }
  if (IHero* hero = Hero()) hero->Respawn();
}

// The stage is disabled and unsubscribed while its object is still there, then destroyed and
// cleared from currentStage_, which scene routines check to stop themselves. CallUnloadStage comes
// last, when currentStage_ no longer points to it.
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

// Serves both the talking and the fighting boss: either gets the level's attack speed and takes
// over the HUD's boss bar. Returns null without a template or when nothing was created, and
// callers check for it.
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
  // With five templates, old = 3 saves stage 4 and reports a finished stage, while old = 4 is the
  // last and ends the level. A number set past the end finishes the level too.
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
  // The boss list is written without a flush; SetPrevStageLevelIdx below saves Prefs and carries
  // it to storage, so the order matters.
  UpdatePrevBosses(BossName());
  const int last = static_cast<int>(GetStages().size()) - 1;
  SetPrevStageLevelIdx(std::clamp(GetNumLevel() - 1, 0, std::max(last, 0)));
  const int level = GetNumLevel();
  // The guard keeps level + 1 from overflowing int at the largest level.
  StaticGameObserver::SaveProgress(level < std::numeric_limits<int>::max() ? level + 1 : level, 0);
  LevelComplete.Invoke(skip);
}

std::string BaseLevel::BossName() const {
  if (!bossPrefab_) return "";
  return bossPrefab_->root() ? bossPrefab_->root()->name : bossPrefab_->assetName();
}

// Splits the comma-joined list, oldest name first; a boss name must therefore hold no comma.
std::vector<std::string> BaseLevel::GetPrevLevelBosses() {
  const std::string v = Prefs::GetString(PrevLevelBossesKey, "");
  std::vector<std::string> out;
  if (v.empty()) return out;
  std::stringstream s(v);
  std::string item;
  while (std::getline(s, item, ',')) out.push_back(item);
  // getline gives no item after a trailing comma: "A,B," yields A and B, so the empty third name
  // is added here to keep the count right.
  if (!v.empty() && v.back() == ',') out.push_back("");
  return out;
}

// Keeps the latest three names: A,B,C plus D becomes B,C,D, while A,B plus C simply grows to
// A,B,C.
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

// Builds the icons for stage indices 1 to n - 1; the opening has none. With n = 5 and current
// stage 2 there are four: the first is completed, the second current and the last the boss. One
// template or none gives an empty strip.
std::vector<StageIconParams> BaseLevel::GetStageIconParams() const {
  const int n = static_cast<int>(GetStages().size());
  std::vector<StageIconParams> out;
  for (int i = 0; i + 1 < n; ++i) {
    StageIconParams p;
    p.Bonus = false;
    p.Boss = i + 1 == n - 1;
    p.Completed = i + 1 < currStageNumber_;
    p.Current = i + 1 == currStageNumber_;
    // This call counts stages from 1, so icon i, standing for stage index i + 1, asks for i + 2.
    p.Skin = skins_ && skins_->SkinOfferedAt(GetNumLevel(), i + 2);
    out.push_back(p);
  }
  return out;
}

// Draws from start to end, both included, leaving out the excluded values. exclude must be sorted
// ascending, without duplicates and inside the range, as both the count in span and the stepping
// below depend on it.
int BaseLevel::GetRandomWithExclusion(RandomSource& random, int start, int end, const std::vector<int>& exclude) {
  const int span = end - start - static_cast<int>(exclude.size());
  if (span < 0) {
    // One stage set or one boss leaves nothing to draw from; the validator rejects such data.
    Log::Error("GetRandomWithExclusion: nothing to choose in [", start, ", ", end, "] without ", exclude.size(),
               " excluded values; using ", start);
    return start;
  }
  // Draws a rank among the allowed values, then steps over the excluded ones it reaches. For 0 to
  // 4 without 1 and 3, span is 2: r = 0 gives 0, r = 1 passes 1 and gives 2, r = 2 passes both and
  // gives 4.
  int r = random.RangeInclusive(0, span) + start;
  std::size_t i = 0;
  while (i < exclude.size() && r + static_cast<int>(i) >= exclude[i]) ++i;
  return r + static_cast<int>(i);
}

// Leaves non-negative values below valueCount as they are and wraps the others into
// repeatFromValue to valueCount, both included. With 2 and 5 the cycle is four long: 5 gives 2 + 3
// % 4 = 5, 6 gives 2, and 9 gives 5 again.
int BaseLevel::GetCyclicValue(int repeatFromValue, int value, int valueCount) {
  if (value < valueCount) return valueCount == 0 ? 0 : value % valueCount;
  const int n = valueCount - repeatFromValue + 1;
  if (n <= 0) return repeatFromValue;
  return repeatFromValue + (value - repeatFromValue) % n;
}

}  // namespace kf

namespace kf {

// ---- the dialogue scenes of the opening and the boss stage ----

const StageDialogueData* BaseLevel::FindStageDialogue(const DialogueData& data, int level, int stageIndex) {
  // Half the entry count is taken as the number of levels covered, and later levels wrap round:
  // with 10 entries h is 5, level 7 uses 2, and level 10 gives 0, which becomes 5. Fewer than two
  // entries leave the level as it is and avoid a modulo by zero.
  const int n = static_cast<int>(data.StagesDialogueData.size());
  const int h = n / 2;
  int lvlMod = level;
  if (n >= 2) {
    lvlMod = level % h;
    if (lvlMod == 0) lvlMod = h;
  }
  for (const StageDialogueData& e : data.StagesDialogueData)
    if (e.Level == lvlMod && e.Stage == stageIndex + 1) return &e;
  return nullptr;
}

// Prepares the stage's talk and hands it to ShowDialogueProcess. A middle stage without an entry
// gets no scene, just its enemies' attacks after half a second; the opening and the last stage
// play theirs with an empty dialogue if need be.
void BaseLevel::StartStageDialogue(int num, Stage& stage) {
  const int last = static_cast<int>(GetStages().size()) - 1;
  IDialogues* dialogues = dialogues_.get();
  const StageDialogueData* entry = dialogues ? FindStageDialogue(dialogues->Data(), GetNumLevel(), num) : nullptr;
  // The opening and the boss stage hand the hero over in their scene: they play it even without lines.
  const bool scripted = num == 0 || num == last;
  if (!entry && !scripted) {
    StartRoutine(EnemiesStartAttack(0.5f));
    return;
  }
  if (!entry)
    Log::Error("level ", GetNumLevel(), ": the dialogue data has no dialogue for stage ", num + 1,
               "; the stage plays its scene without the talk");
  // 1.
  TargetRef<IDialogue> dialogue;
  if (entry)
    if (IDialogue* d = dialogues->AddDialogue(gameObject(), *entry, DelayBetweenReplicas))
      dialogue = TargetRef<IDialogue>(d->DialogueComponent(), d);
  // 2. The talking boss; it leaves with the stage if the stage goes first.
  GameObject* boss = nullptr;
  if (bossPrefab_ && stage.NarrativeBossPlace)
    boss = SpawnBoss(bossPrefab_.get(), stage.NarrativeBossPlace->position(), QuatFromEuler(Vec3(0, NarrativeBossYaw, 0)));
  if (boss) boss->transform().SetParent(&stage.transform());
  // 3.
  if (num == 0 && boss) {
    if (IHeroEnemy* e = EnemyOn(boss)) {
      // The opening's boss follows the script, so its own target updates are off. Bosses other
      // than ShoulderWeaponBoss also get the weapon set into the hand at a fixed offset and
      // rotation.
      e->SetNeedUpdateTarget(false);
      if (boss->name != ShoulderWeaponBoss) {
        e->SetActiveIKFabrics(false);
        e->PutWeaponInHand(Vec3(0.00029f, -0.00103f, 0.0f), QuatFromEuler(Vec3(-85.619f, -118.397f, 28.02f)));
      }
      e->KeepLoosePartsOn();
    }
    if (ICameraControl* cam = camera_.get())
      cam->SetPosition(boss->transform().position() + Vec3(0, 1, 0) + 0.8f * Vec3(1, 0, 0));
  }
  // 4.
  StartRoutine(ShowDialogueProcess(DialogueStartDelay, dialogue, Ref<GameObject>(boss)));
}

void BaseLevel::DropDialogue() {
  if (IDialogue* d = currentDialogue_.get()) d->SkipDialogue();
  currentDialogue_ = TargetRef<IDialogue>();
  if (IDialoguePanel* p = dialoguePanel_.get()) p->SetActive(false);
}

namespace {

// A half turn about the vertical axis over `time`: the fraction is taken before
// the frame's time is, so the turn ends one step short of the half.
Routine TurnAround(Ref<GameObject> who, float time) {
  if (!who) co_return;
  const Vec3 start = who->transform().eulerAngles();
  for (float t = time; t > 0;) {
    if (!who) co_return;
    // With a time of 1 and frames of 0.25, k takes 0, 0.25, 0.5 and 0.75, so the last angle set is
    // 135 degrees past the start.
    const float k = 1.0f - t / time;
    who->transform().SetEulerAngles(Vec3(start.x, start.y + 180.0f * k, start.z));
    t -= Time::deltaTime();
    co_await NextFrame{};
  }
}

// Raises (or lowers, with a negative height) `what` by `height` over `time`, one step short as above.
Routine Lift(Ref<Transform> what, Ref<Transform> rider, float height, float time, IHeroControl* heroRider) {
  if (!what) co_return;
  const Vec3 from = what->position();
  // Both start points are kept and the offset is added to them afresh, so rounding does not build
  // up and the rider keeps its distance from the car.
  const Vec3 riderFrom = rider ? rider->position() : Vec3(0.0f);
  for (float t = time; t > 0;) {
    if (!what) co_return;
    const float k = std::clamp(1.0f - t / time, 0.0f, 1.0f);
    what->SetPosition(from + Vec3(0, height * k, 0));
    if (rider) {
      const Vec3 p = riderFrom + Vec3(0, height * k, 0);
      // The hero is moved through its control, another rider directly by its transform. If the
      // rider disappears, the car goes on alone.
      if (heroRider) heroRider->SetPosition(p);
      else rider->SetPosition(p);
    }
    t -= Time::deltaTime();
    co_await NextFrame{};
  }
}

}  // namespace

Routine BaseLevel::ShowDialogueProcess(float delay, TargetRef<IDialogue> dialogue, Ref<GameObject> boss) {
  // Remembered before the wait: an empty dialogue afterwards means either that there was none, and
  // the scene plays without talk, or that it was destroyed meanwhile, and the scene stops.
  const bool talks = dialogue.get() != nullptr;
  // Stage and number are fixed here, for currentStage_ and currStageNumber_ can change during a
  // co_await.
  const Ref<Stage> stage = currentStage_;
  const int num = currStageNumber_;
  // 1.
  co_await WaitSeconds{delay};
  // The stage went meanwhile (the level restarted, a stage was skipped): nothing is left to play.
  if (!stage || currentStage_.get() != stage.get()) co_return;
  if (talks && !dialogue) co_return;
  // 2.
  if (num == 0)
    if (IHero* hero = Hero()) hero->Control().BeginControll();
  // 3-4.
  if (IDialogue* d = dialogue.get()) {
    currentDialogue_ = dialogue;
    d->ResetDialogueState();
    std::vector<AuthorReplicaUI> authors;
    authors.push_back({"Player", playerReplicaUiPrefab.shared(), player_ ? &player_->transform() : nullptr,
                       PlayerBubbleOffset});
    authors.push_back({"Boss", bossReplicaUiPrefab.shared(), boss ? &boss->transform() : nullptr, BossBubbleOffset});
    IDialoguePanel* panel = dialoguePanel_.get();
    d->Prepare(canvas.get(), panel ? panel->ReplicasContainer() : nullptr, std::move(authors));
    d->ShowDialog();
    if (panel) panel->SetActive(true);
    for (;;) {
      // Fetched afresh each frame, as the dialogue may be destroyed during the wait. The loop ends
      // when the talk has been shown, is gone, or its stage has been unloaded or replaced.
      IDialogue* cur = dialogue.get();
      if (!cur || cur->IsShowed() || !stage || currentStage_.get() != stage.get()) break;
      co_await NextFrame{};
    }
    if (IDialoguePanel* p = dialoguePanel_.get()) p->SetActive(false);
    if (!stage || currentStage_.get() != stage.get()) {
      DropDialogue();
      co_return;
    }
  }

  // 5. The boss stage: the talking boss fades, and the fight begins.
  if (num != 0) {
    if (boss) co_await BossFade(bossFadeTime, boss.get());
    // Done before the stage check, so the talking boss is gone even when the scene stops there.
    if (boss) Destroy(boss.get());
    co_await WaitSeconds{0.1f};
    currentDialogue_ = TargetRef<IDialogue>();
    if (!stage || currentStage_.get() != stage.get()) co_return;
    // The hero is let go once the start elevator has set it down, never in the middle of the ride.
    StartElevator* start = stage->startElevator ? stage->startElevator->gameObject().GetComponent<StartElevator>() : nullptr;
    // Waits until the start elevator has both started and finished its entry run. The Ref ends the
    // wait if the elevator is destroyed, and a stage without one does not wait.
    for (Ref<StartElevator> s(start); s && (!s->started() || s->entryRunning());) co_await NextFrame{};
    if (!stage || currentStage_.get() != stage.get()) co_return;
    if (IHero* hero = Hero()) hero->Control().EndControll();
    if (IEnemies* enemies = enemies_.get()) enemies->StartAttacks();
    if (IAimHint* hint = aimHint_.get()) {
      hint->Show();
      hint->Hide(AimHintSeconds);
    }
    co_return;
  }

  // 6. The opening: the boss leaves by the end elevator and the hero follows.
  co_await WaitSeconds{0.1f};
  currentDialogue_ = TargetRef<IDialogue>();
  if (!stage || currentStage_.get() != stage.get() || !stage->endElevator) co_return;
  const Ref<Transform> endPlace = stage->endElevator;
  const Ref<EndElevator> end(endPlace->gameObject().GetComponent<EndElevator>());
  const Ref<Transform> car = end && end->elevator ? end->elevator : endPlace;
  const float targetX = endPlace->position().x;
  ICameraControl* cam = camera_.get();
  if (boss) {
    IHeroEnemy* e = EnemyOn(boss.get());
    // 7.
    co_await TurnAround(boss, TurnTime);
    // 8.
    if (boss && e) e->RunAnim();
    if (end && end->LiftDoor()) end->LiftDoor()->OpenDoor();
    // 9. A boss turned away from the car (a broken turn) must not walk on for ever.
    while (boss && boss->transform().position().x < targetX && boss->transform().forward().x > 0.1f) {
      boss->transform().SetPosition(boss->transform().position() + boss->transform().forward() * RunSpeed * Time::deltaTime());
      if ((cam = camera_.get())) cam->SetPosition(boss->transform().position());
      co_await NextFrame{};
    }
    // 10.
    if (boss && (e = EnemyOn(boss.get()))) e->IdleAnim();
    co_await TurnAround(boss, TurnTime);
    // 11.
    if (boss) co_await Lift(car, Ref<Transform>(&boss->transform()), LiftHeight, LiftTime, nullptr);
    // 12.
    if (boss) Destroy(boss.get());
    // The empty car comes back for the hero. Lift starts from where the car stopped, so equal
    // frame steps bring it to its old height.
    co_await Lift(car, Ref<Transform>(), -LiftHeight, LiftTime, nullptr);
  }
  if (!stage || currentStage_.get() != stage.get()) co_return;
  // 13. The hero walks to the car. The end elevator takes it in once it reaches the car's
  // zone; only a stage without one is finished here.
  if (IHero* hero = Hero()) hero->Control().PlayerRun();
  for (;;) {
    IHero* hero = player_ ? Hero() : nullptr;
    // The walk stops here when the hero is gone, the end elevator has taken over or the stage has
    // changed; reaching the car's x ends it below.
    if (!hero || (end && end->started()) || !stage || currentStage_.get() != stage.get()) break;
    Vec3 p = hero->Position();
    if (p.x >= targetX) break;
    // Capped at the goal: from 9.95 with a goal of 10, a step of 0.1 lands on 10, not 10.05.
    p.x = std::min(targetX, p.x + RunSpeed * Time::deltaTime());
    hero->Control().SetPosition(p);
    if ((cam = camera_.get())) cam->SetPosition(p);
    co_await NextFrame{};
  }
  // If the end elevator did not take the hero, the scene finishes the ride itself: exact x,
  // standing pose, door shut, then car and hero rise together.
  if (!(end && end->started())) {
    if (IHero* hero = player_ ? Hero() : nullptr) {
      Vec3 p = hero->Position();
      p.x = targetX;
      hero->Control().SetPosition(p);
      hero->Control().PlayerStay();
      if (end && end->LiftDoor()) end->LiftDoor()->CloseDoor();
      // 14.
      co_await Lift(car, Ref<Transform>(&hero->HeroObject().transform()), LiftHeight, LiftTime, &hero->Control());
    }
  }
  // 15.
  if (IDialoguePanel* p = dialoguePanel_.get()) p->SetActive(false);
  if (TimeControll::Singleton) TimeControll::Singleton->UnpauseTimeControl();
  Time::SetTimeScale(1.0f);
}

}  // namespace kf
