#pragma once
// What the player sees when the game cannot go on: a plain screen that says
// what is wrong and which file it is, instead of an empty scene with the error
// only in the log. And a small banner while progress cannot be saved.
#include <string>

#include "platform/scene/GameObject.h"

namespace kf {

class Engine;

struct StartFailure {
  std::string title;   // one line for the player
  std::string detail;  // what is wrong, naming the file
  std::string hint;    // what the player can do about it
};

// Replaces the active scene with the error screen. In a window it stays until
// the player closes it; a headless run writes the failure to stderr, renders
// one frame (for --screenshot) and returns at once; `maxFrames` (when not
// negative) ends a window run too. Returns the exit code.
int RunErrorScreen(Engine& engine, const StartFailure& failure, long long maxFrames = -1);

// The two failures a start can meet: authored data that does not load, and a
// saved game that another program holds.
StartFailure DamagedData(const std::string& detail, bool russian);
StartFailure SaveInUse(const std::string& path, bool russian);

// Tells the player that the game already runs on this data folder: stderr,
// and a message box when there is a screen.
void TellAlreadyRunning(const std::string& why, bool headless);

// A banner on top of every screen while progress cannot be saved: the player
// is told why. Kept across scene loads.
class SaveNotice {
 public:
  enum class Reason { None, InUse, Unwritable };
  void Update(Engine& engine, Reason reason, bool russian);

 private:
  Ref<GameObject> banner_;
  Reason shown_ = Reason::None;
};

}  // namespace kf
