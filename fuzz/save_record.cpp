// The save file kestrelFall.kf: any bytes must be refused with a reason or
// read as a record the game can play (a level of at least 1, a stage 0-7).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "core/GameFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader never sees more than this (the file is read within its limit).
  if (size > kf::GameFile::kMaxBytes) return -1;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto file = kf::GameFile::Deserialize(bytes, error);
  if (!file) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::string note;
  const kf::GameFile playable = kf::GameFile::Playable(*file, note);
  if (playable.CurrentLevel < 1 || playable.CurrentStage < 0 || playable.CurrentStage > 7) std::abort();
  // What is written reads back as itself.
  const auto again = kf::GameFile::Deserialize(kf::GameFile::Serialize(playable), error);
  if (!again || !(*again == playable)) std::abort();
  return 0;
}
