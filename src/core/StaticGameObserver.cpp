/*
 * Passes level and stage between callers and the save file, packing them into one GameFile record.
 */
#include "core/StaticGameObserver.h"

#include "core/FileSystem.h"

namespace kf {

void StaticGameObserver::SaveProgress(int level, int stage) { FileSystem::SaveFile(GameFile{level, stage}); }

void StaticGameObserver::LoadStartProgress(int& level, int& stage) {
  const GameFile f = FileSystem::LoadFile();
  level = f.CurrentLevel;
  stage = f.CurrentStage;
}

}  // namespace kf
