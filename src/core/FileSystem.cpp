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
  auto bytes = Files::ReadAll(path);
  if (!bytes) {
    Log::Error("the save file ", path, " cannot be opened; starting from level 1, stage 0");
    Files::MoveAside(path, "could not be opened");
    return GameFile::Default();
  }
  std::string error;
  if (auto file = GameFile::Deserialize(*bytes, error)) return *file;
  Log::Error("the save file ", path, " is unreadable (", error, "); starting from level 1, stage 0");
  Files::MoveAside(path, "is not a readable save file: " + error);
  return GameFile::Default();
}

}  // namespace kf
