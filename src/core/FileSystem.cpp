/*
 * Writes the save in one replace step and loads it so that the caller receives a usable GameFile
 * whatever is on disk. Loading limits the size, then parses, then adjusts the values for play; a
 * failure in reading or parsing leads to the default state.
 */
#include "core/FileSystem.h"

#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {

std::string FileSystem::Path() { return DataFolder::File(std::string(NameFile) + "." + TypeFile); }

bool FileSystem::SaveFile(const GameFile& opt) {
  return Files::Replace(Path(), GameFile::Serialize(opt));
}

GameFile FileSystem::LoadFile() {
  const std::string path = Path();
  if (!Files::Exists(path)) return GameFile::Default();
  bool tooLarge = false;
  auto bytes = Files::ReadAtMost(path, GameFile::kMaxBytes, tooLarge);
  if (!bytes) {
    // A file that vanished after the first existence check counts as missing, so nothing is logged
    // or moved aside.
    if (!tooLarge && !Files::Exists(path)) return GameFile::Default();
    const std::string why =
        tooLarge ? "is larger than any save (" + std::to_string(GameFile::kMaxBytes) + " bytes at most)" : "could not be opened";
    Log::Error("the save file ", path, " ", why, "; starting from level 1, stage 0");
    Files::MoveAside(path, why);
    return GameFile::Default();
  }
  std::string error;
  if (auto file = GameFile::Deserialize(*bytes, error)) {
    std::string note;
    // Parsing succeeding does not make the values playable; a non-empty note says what had to be
    // reported about them.
    const GameFile playable = GameFile::Playable(*file, note);
    // A readable save is never moved aside: the next save replaces it.
    if (!note.empty()) Log::Error("the save file ", path, ": ", note);
    return playable;
  }
  Log::Error("the save file ", path, " is unreadable (", error, "); starting from level 1, stage 0");
  Files::MoveAside(path, "is not a readable save file: " + error);
  return GameFile::Default();
}

}  // namespace kf
