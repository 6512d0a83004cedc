// The level and stage in the --state-out snapshot: the live controller's when a
// level scene runs, and what the save file holds.
#include <nlohmann/json.hpp>

#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "platform/assets/StateSnapshot.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"

namespace kf {
namespace {

// Reads without moving a bad file aside: the snapshot only looks.
std::optional<GameFile> PeekSave() {
  auto bytes = Files::ReadAll(FileSystem::Path());
  if (!bytes) return std::nullopt;
  std::string error;
  return GameFile::Deserialize(*bytes, error);
}

BaseLevel* LiveLevel() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }

const bool kRegistered = [] {
  StateSnapshot::Register("level", [](Json& out) {
    if (BaseLevel* l = LiveLevel()) out = l->GetNumLevel();
    else if (auto f = PeekSave()) out = f->CurrentLevel;
    else out = nullptr;
  });
  StateSnapshot::Register("stage", [](Json& out) {
    if (BaseLevel* l = LiveLevel()) out = l->CurrStageNumber();
    else if (auto f = PeekSave()) out = f->CurrentStage;
    else out = nullptr;
  });
  StateSnapshot::Register("saveFile", [](Json& out) {
    if (auto f = PeekSave()) out = Json{{"CurrentLevel", f->CurrentLevel}, {"CurrentStage", f->CurrentStage}};
    else out = nullptr;
  });
  // The level flow's own Prefs keys, as stored.
  StateSnapshot::Register("flowPrefs", [](Json& out) {
    out = Json::object();
    for (const char* k : {"PrevLvlBosses", "PrevStageLevelIdx", "StageLevelIdx", "BossIdx"})
      if (Prefs::HasKey(k)) {
        if (std::string(k) == "PrevLvlBosses") out[k] = Prefs::GetString(k);
        else out[k] = Prefs::GetInt(k);
      }
  });
  return true;
}();

}  // namespace
}  // namespace kf
