/*
 * Keeps the drawn stage set and boss as two indexes in Prefs, so a restart resumes with the same
 * pair. Awake draws an index only when none is stored, and FinishLastStage replaces both.
 * GetStages and CallLoadStage look the set up on each call, while LoadLevelParams copies the
 * colour scheme, menu look and boss into fields, so it has to run after every change of the stored
 * indexes.
 */
#include "core/LevelRepeat.h"

#include <algorithm>
#include <limits>

#include "platform/render/RenderSettings.h"
#include "ui/IHud.h"
#include "core/StaticGameObserver.h"
#include "platform/assets/Fields.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/services/RandomSource.h"
#include "platform/storage/Prefs.h"

namespace kf {

KF_REGISTER_COMPONENT(LevelRepeat);
KF_REGISTER_CONFIG(LevelParams);

void LevelRepeat::Describe(FieldVisitor& f) {
  BaseLevel::Describe(f);
  f("levelStages", levelStages);
  f("bosses", bosses);
}

void LevelRepeat::Awake() {
  BaseLevel::Awake();
  int saved = 1, stage = 0;
  StaticGameObserver::LoadStartProgress(saved, stage);
  SetCurrStageNumber(stage);
  // Known before StartGame too, so a level finished early never saves a lower level.
  level = saved;
  random_ = Services().Ref<RandomSource>();
  RandomSource* random = random_.get();
  if (!random) {
    Log::Error("LevelRepeat: no random source; the stage set and boss stay as stored");
    // An index that was never stored reads as 0 here, which selects the first entry of its list.
    LoadLevelParams();
    return;
  }
  const int sets = static_cast<int>(levelStages.size());
  const int bossCount = static_cast<int>(bosses.size());
  if (!Prefs::HasKey(StageLevelIdxKey)) {
    // The last index is passed as the exclusion: with 4 sets the call gets 0, 3 and {3}.
    Prefs::SetInt(StageLevelIdxKey, GetRandomWithExclusion(*random, 0, sets - 1, {sets - 1}));
    Prefs::Save();
  }
  if (!Prefs::HasKey(BossIdxKey)) {
    Prefs::SetInt(BossIdxKey, GetRandomWithExclusion(*random, 0, bossCount - 1, {bossCount - 1}));
    Prefs::Save();
  }
  LoadLevelParams();
}

int LevelRepeat::StageLevelIdx() const {
  const int n = static_cast<int>(levelStages.size());
  const int v = Prefs::GetInt(StageLevelIdxKey, 0);
  if (n == 0) return -1;
  // A stored index can outlive a shortened list: with 4 sets, a stored 5 is logged and read as 0.
  // Prefs keeps the 5. An empty list gives -1, which callers must test before indexing.
  if (v < 0 || v >= n) {
    Log::Error("stored \"", StageLevelIdxKey, "\" ", v, " is outside the ", n, " stage sets; using 0");
    return 0;
  }
  return v;
}

int LevelRepeat::BossIdx() const {
  const int n = static_cast<int>(bosses.size());
  const int v = Prefs::GetInt(BossIdxKey, 0);
  if (n == 0) return -1;
  if (v < 0 || v >= n) {
    Log::Error("stored \"", BossIdxKey, "\" ", v, " is outside the ", n, " bosses; using 0");
    return 0;
  }
  return v;
}

void LevelRepeat::LoadLevelParams() {
  const int set = StageLevelIdx();
  if (set >= 0 && levelStages[static_cast<std::size_t>(set)]) {
    const LevelParams& p = *levelStages[static_cast<std::size_t>(set)];
    stageColorScheme = p.StageColorScheme;
    LevelMenuBackground = p.LevelMenuBackground;
    LevelMenuColor = p.LevelMenuColor;
  } else {
    Log::Error("the repeat level has no stage set to play");
  }
  const int boss = BossIdx();
  bossPrefab_ = boss >= 0 ? bosses[static_cast<std::size_t>(boss)] : AssetRef<Template>();
}

const std::vector<AssetRef<Template>>& LevelRepeat::GetStages() const {
  // The method returns a reference, so the empty result has to be an object that outlives the
  // call.
  static const std::vector<AssetRef<Template>> none;
  const int set = StageLevelIdx();
  if (set < 0 || !levelStages[static_cast<std::size_t>(set)]) return none;
  return levelStages[static_cast<std::size_t>(set)]->Stages;
}

void LevelRepeat::StartGame() {
  int saved = 1, stage = 0;
  StaticGameObserver::LoadStartProgress(saved, stage);
  level = saved;
  SetCurrStageNumber(stage);
  LoadStage(stage);
  if (IHud* hud = hud_.get()) {
    hud->SetNameLevel(level);
    hud->SetStageIcons(GetStageIconParams());
  }
}

void LevelRepeat::CallLoadStage() {
  const int set = StageLevelIdx();
  if (set >= 0 && levelStages[static_cast<std::size_t>(set)])
    RenderSettings::SetFogColor(levelStages[static_cast<std::size_t>(set)]->FogColor);
  AttachStageAndRespawn();
}

void LevelRepeat::FinishLastStage(bool skip) {
  // The boss just played is recorded before LoadLevelParams puts the next one into bossPrefab_.
  UpdatePrevBosses(BossName());
  const int set = Prefs::GetInt(StageLevelIdxKey, 0);
  const int boss = Prefs::GetInt(BossIdxKey, 0);
  SetPrevStageLevelIdx(set);
  const int sets = static_cast<int>(levelStages.size());
  const int bossCount = static_cast<int>(bosses.size());
  // A different set and a different boss from the ones just played.
  if (RandomSource* random = random_.get()) {
    // From this write on, GetStages answers with the new set, since it reads the stored index each
    // time.
    Prefs::SetInt(StageLevelIdxKey, GetRandomWithExclusion(*random, 0, sets - 1, {set}));
    Prefs::SetInt(BossIdxKey, GetRandomWithExclusion(*random, 0, bossCount - 1, {boss}));
  }
  Prefs::Save();
  LoadLevelParams();
  // The repeat level keeps counting; at the last number it stays there.
  StaticGameObserver::SaveProgress(level < std::numeric_limits<int>::max() ? level + 1 : level, 0);
  // Raised last, after the new draw and the progress are saved. The level field still holds the
  // finished number until StartGame or Awake reads the saved one.
  LevelComplete.Invoke(skip);
}

}  // namespace kf
