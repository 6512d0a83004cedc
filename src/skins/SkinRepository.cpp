/*
 * Awake settles the lists, flattens them into skins_, drops unusable offer rows and lays the
 * stored state over the authored skins, in that order, since each step relies on the one before.
 * From then on the skin objects hold the live state and skinsData_ holds the records that are
 * written out; AddOrUpdateSkinData copies from the first to the second and saves. The offer
 * queries read the live flags, so a change to a skin affects the next query at once. Levels with
 * rows of their own follow those rows, and other levels use the two default stages.
 */
#include "skins/SkinRepository.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/JsonRecords.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"

namespace kf {

KF_REGISTER_CONFIG(SkinCatalogue);
KF_REGISTER_COMPONENT(SkinRepository);

SkinRepository* SkinRepository::Instance = nullptr;

void SkinCatalogue::Describe(FieldVisitor& f) {
  f("characterSkins", characterSkins);
  f("weaponSkins", weaponSkins);
  f("defaultSkins", defaultSkins);
  f("SkinsOpenInfo", SkinsOpenInfo);
  f("SkinStage1", SkinStage1);
  f("SkinStage2", SkinStage2);
}

void SkinRepository::Describe(FieldVisitor& f) {
  f("characterSkins", characterSkins);
  f("weaponSkins", weaponSkins);
  f("defaultSkins", defaultSkins);
  f("SkinsOpenInfo", skinsOpenInfo);
  f("SkinStage1", skinStage1);
  f("SkinStage2", skinStage2);
  f("_catalogue", _catalogue);
}

void SkinRepository::Awake() {
  // A duplicate leaves here with empty skinsData_; the Instance checks in the focus and quit
  // handlers keep it from saving that over the real records.
  if (!SingletonPersistent(Instance, this)) return;
  if (_catalogue) {
    characterSkins = _catalogue->characterSkins;
    weaponSkins = _catalogue->weaponSkins;
    defaultSkins = _catalogue->defaultSkins;
    skinsOpenInfo = _catalogue->SkinsOpenInfo;
    skinStage1 = _catalogue->SkinStage1;
    skinStage2 = _catalogue->SkinStage2;
  }
  skins_.clear();
  for (auto& s : characterSkins)
    if (s) skins_.push_back(s.get());
  for (auto& s : weaponSkins)
    if (s) skins_.push_back(s.get());
  if (skins_.empty()) Log::Error("SkinRepository: the catalogue has no skins; the hero keeps its authored look");
  // The offer queries dereference row.Skin without a test, so rows without a skin must go before
  // any query runs.
  std::erase_if(skinsOpenInfo, [](const SkinOpenInfo& row) {
    if (row.Skin) return false;
    Log::Error("SkinRepository: an offer row of level ", row.Level, ", stage ", row.Stage, " names no skin; it is left out");
    return true;
  });
  LoadSkinData();
  for (Skin* skin : skins_) {
    // Records are matched by Name, so a renamed skin loses its stored state; a skin without a
    // record keeps its authored flags.
    auto it = std::find_if(skinsData_.Skins.begin(), skinsData_.Skins.end(),
                           [&](const SkinData& d) { return d.Name == skin->Name; });
    if (it == skinsData_.Skins.end()) continue;
    skin->Available = it->Available;
    skin->Skipped = it->Skipped;
    skin->CurrentViewCount = it->AdsViewCount;
  }
}

void SkinRepository::OnDestroy() { SingletonClear(Instance, this); }

void SkinRepository::OnApplicationFocus(bool focused) {
  if (!focused && Instance == this) SaveSkinData();
}

void SkinRepository::OnApplicationQuit() {
  if (Instance == this) SaveSkinData();
}

void SkinRepository::LoadSkinData() {
  skinsData_ = SkinsData();
  if (!Prefs::HasKey(SkinsDataKey)) return;
  const std::string text = Prefs::GetString(SkinsDataKey, "");
  std::string error;
  // Empty text counts as nothing stored, with no error and no kept copy.
  if (text.empty() || RecordFromJson(skinsData_, text, error)) return;
  // Keep the unreadable text beside the live key: the next save must not erase what it held.
  skinsData_ = SkinsData();
  Prefs::SetString(UnreadableKey, text);
  Prefs::Save();
  Log::Error("SkinRepository: the stored \"", SkinsDataKey, "\" cannot be read (", error,
             "); skins start from their authored state (the text is kept under \"", UnreadableKey, "\")");
}

Skin* SkinRepository::FindSkin(const std::string& name) const {
  for (Skin* s : skins_)
    if (s->Name == name) return s;
  return nullptr;
}

void SkinRepository::AddOrUpdateSkinData(const Skin& skin) {
  auto it = std::find_if(skinsData_.Skins.begin(), skinsData_.Skins.end(),
                         [&](const SkinData& d) { return d.Name == skin.Name; });
  if (it == skinsData_.Skins.end()) {
    skinsData_.Skins.push_back(SkinData{skin.Name, false, false, 0});
    // push_back may move the vector's storage, so the iterator is taken again and points at the
    // new record.
    it = skinsData_.Skins.end() - 1;
  }
  it->Available = skin.Available;
  it->Skipped = skin.Skipped;
  it->AdsViewCount = skin.CurrentViewCount;
  // At once, not only when focus is lost: a skin won for an advertisement must
  // survive a crash or a forced stop in the very next second.
  SaveSkinData();
}

void SkinRepository::SaveSkinData() {
  // Writes the records as they stand; a flag changed on a Skin but not passed through
  // AddOrUpdateSkinData is not among them.
  Prefs::SetString(SkinsDataKey, RecordToJson(skinsData_));
  Prefs::Save();
}

Skin* SkinRepository::FirstOfferable(std::size_t from) const {
  for (std::size_t i = from; i < skinsOpenInfo.size(); ++i) {
    Skin* s = skinsOpenInfo[i].Skin.get();
    if (!s->Available && !s->Skipped) return s;
  }
  return nullptr;
}

Skin* SkinRepository::GetSkinForOpen(int level, int stage) const {
  Skin* candidate = nullptr;
  bool levelHasRows = false;
  for (const SkinOpenInfo& row : skinsOpenInfo) {
    if (row.Level != level) continue;
    levelHasRows = true;
    // The first row for exactly this stage wins, and only Skipped rules a row out here, unlike in
    // FirstOfferable.
    if (!candidate && row.Stage == stage && !row.Skin->Skipped) candidate = row.Skin.get();
  }
  // A level with rows never falls back to the default stages, even when no row fits and the answer
  // is null.
  if (levelHasRows) return candidate;
  if (stage != skinStage1 && stage != skinStage2) return nullptr;
  return FirstOfferable();
}

int SkinRepository::GetPrevSkinStage(int level, int stage) const {
  // The nearest offer below this stage. (Taking the first such row of the
  // sequence would restart the bar from the level's first offer once a level
  // has three or more.)
  int prev = 0;
  bool levelHasRows = false;
  for (const SkinOpenInfo& row : skinsOpenInfo) {
    if (row.Level != level) continue;
    levelHasRows = true;
    // With rows at stages 2, 4 and 6, stage 6 gives 4 and stage 2 gives 0, because the comparison
    // is strict.
    if (row.Stage < stage) prev = std::max(prev, row.Stage);
  }
  if (levelHasRows) return prev;
  // With default stages 3 and 6, stage 3 gives 0, stage 5 gives 3 and stage 7 gives 0.
  if (stage <= skinStage1) return 0;
  if (stage <= skinStage2) return skinStage1;
  return 0;
}

Skin* SkinRepository::GetNextSkinForOpen(int level, int stage, int& skinStage) const {
  skinStage = skinStage1;
  for (std::size_t i = 0; i < skinsOpenInfo.size(); ++i) {
    const SkinOpenInfo& row = skinsOpenInfo[i];
    // Takes the first match in authored order, not the lowest stage, so a level's rows must be
    // listed by rising stage for this to be the nearest offer.
    if (row.Level != level || row.Stage < stage) continue;
    skinStage = row.Stage;
    // The search starts at this row but may run on into later rows, even of other levels, when its
    // skin is unlocked or skipped; skinStage still names this row's stage.
    return FirstOfferable(i);
  }
  // With defaults 3 and 6, stage 2 gives 3, stage 5 gives 6, and stage 7 wraps to 3.
  skinStage = stage <= skinStage1 ? skinStage1 : stage <= skinStage2 ? skinStage2 : skinStage1;
  return FirstOfferable();
}

}  // namespace kf
