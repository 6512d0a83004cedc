/*
 * Holds the wood chest records in memory, reading them from Prefs once when the kept instance
 * wakes and writing the whole set back as JSON on each change. AddOrUpdateChestData keeps one
 * record per level, stage and chest name, which GetChestData looks up by scanning.
 */
#include "economy/ChestsRepository.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/JsonRecords.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"

namespace kf {

KF_REGISTER_COMPONENT(ChestsRepository);

ChestsRepository* ChestsRepository::Instance = nullptr;

void ChestsRepository::Awake() {
  if (!SingletonPersistent(Instance, this)) return;
  LoadChestsData();
}

void ChestsRepository::OnDestroy() { SingletonClear(Instance, this); }

void ChestsRepository::OnApplicationFocus(bool focused) {
  // A surplus copy never loaded the stored records, so saving from it would overwrite them with an
  // empty set.
  if (!focused && Instance == this) SaveChestsData();
}

void ChestsRepository::OnApplicationQuit() {
  if (Instance == this) SaveChestsData();
}

void ChestsRepository::LoadChestsData() {
  data_ = WoodChestsLevelsData();
  if (!Prefs::HasKey(WoodChestsDataKey)) return;
  const std::string text = Prefs::GetString(WoodChestsDataKey, "");
  std::string error;
  if (text.empty() || RecordFromJson(data_, text, error)) return;
  // A failed parse may have filled part of the records, so they are reset; the text is copied
  // aside before a later save can replace it.
  data_ = WoodChestsLevelsData();
  Prefs::SetString(UnreadableKey, text);
  Prefs::Save();
  Log::Error("ChestsRepository: the stored \"", WoodChestsDataKey, "\" cannot be read (", error,
             "); the opened chests start from none (the text is kept under \"", UnreadableKey, "\")");
}

void ChestsRepository::SaveChestsData() {
  Prefs::SetString(WoodChestsDataKey, RecordToJson(data_));
  Prefs::Save();
}

void ChestsRepository::AddOrUpdateChestData(int levelNum, int stageNum, const WoodChestData& record) {
  auto level = std::find_if(data_.ChestsLevelsData.begin(), data_.ChestsLevelsData.end(),
                            [&](const WoodChestLevelData& l) { return l.LevelNum == levelNum && l.StageNum == stageNum; });
  if (level == data_.ChestsLevelsData.end()) {
    data_.ChestsLevelsData.push_back(WoodChestLevelData{levelNum, stageNum, {record}});
  } else {
    // A name already present is updated in place: storing the same chest twice leaves one record
    // with the latest flags.
    auto chest = std::find_if(level->ChestsData.begin(), level->ChestsData.end(),
                              [&](const WoodChestData& c) { return c.Name == record.Name; });
    if (chest == level->ChestsData.end()) {
      level->ChestsData.push_back(record);
    } else {
      chest->IsOpened = record.IsOpened;
      chest->WithKey = record.WithKey;
    }
  }
  // At once, not only when focus is lost: a game killed in the next second keeps the record.
  SaveChestsData();
}

// Returns a copy, so the result stays valid when a later update grows the lists; empty means the
// chest was never recorded.
std::optional<WoodChestData> ChestsRepository::GetChestData(int levelNum, int stageNum,
                                                            const std::string& woodChestName) const {
  for (const WoodChestLevelData& l : data_.ChestsLevelsData)
    if (l.LevelNum == levelNum && l.StageNum == stageNum)
      for (const WoodChestData& c : l.ChestsData)
        if (c.Name == woodChestName) return c;
  return std::nullopt;
}

}  // namespace kf
