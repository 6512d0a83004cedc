#pragma once
// The player's progress: the level being played and the next stage to load in
// it. Stored as one object graph in the .NET Remoting Binary Format, because
// that is the layout of kestrelFall.kf on players' phones and it must keep
// loading. The reader takes the members by name and ignores the library name.
#include <cstdint>
#include <optional>
#include <string>

namespace kf {

struct GameFile {
  std::int32_t CurrentLevel = 1;
  std::int32_t CurrentStage = 0;

  static GameFile Default() { return GameFile{1, 0}; }
  bool operator==(const GameFile&) const = default;

  // The identity of our code module in the standard assembly-name form (70 characters).
  static const char* const kLibraryName;

  // The exact bytes of the file (154 with kLibraryName).
  static std::string Serialize(const GameFile& file, const std::string& libraryName = kLibraryName);
  // Null with the reason in `error` when the bytes are not one GameFile record
  // with two int32 members (truncated, foreign content, wrong root type). The
  // values are as stored; Playable() brings them into range.
  static std::optional<GameFile> Deserialize(const std::string& bytes, std::string& error);

  // No file beyond this many bytes can be a record (one is 154): a reader
  // takes in no more.
  static constexpr std::size_t kMaxBytes = 16 * 1024;

  // What the game can play from stored values, keeping what is valid: a level
  // below 1 starts over at (1, 0); a valid level with a stage outside 0-7
  // resumes that level at stage 0. `note` says what was changed, or is empty.
  static GameFile Playable(const GameFile& stored, std::string& note);
};

}  // namespace kf
