#pragma once
// The save file kestrelFall.kf in the persistent data folder.
//
// What must stay true: a save never leaves a broken file behind (the bytes go
// to a temporary file that is renamed over the old one), and a file that
// exists but cannot be read is logged and kept beside under another name,
// never deleted; the game then starts from level 1, stage 0.
#include <string>

#include "core/GameFile.h"

namespace kf {

class FileSystem {
 public:
  static constexpr const char* NameFile = "kestrelFall";
  static constexpr const char* TypeFile = "kf";

  // <persistent data folder>/kestrelFall.kf
  static std::string Path();
  // False (logged) when the file could not be written; the old file is then untouched.
  static bool SaveFile(const GameFile& opt);
  // Default() when the file is missing or unreadable (then moved aside).
  static GameFile LoadFile();
};

}  // namespace kf
