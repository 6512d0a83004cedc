#pragma once
// The autoplay bot: plays one authored stage headless on the manual clock
// through the input a player gives (press, drag, release at screen points),
// choosing every launch by a search over drag vectors with the game's own aim
// (HoverJump: the drag turned into a launch, its flight points, the enemy its
// chord locks on to) and physics queries along the predicted flight.
//
// What must stay true: nothing but pointer input moves the hero (no developer
// key, no teleport, no write into the world); a run with the same stage,
// difficulty step and seed plays the same launches and ends the same way.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kf {
class Engine;
}

namespace kf::autoplay {

// One authored stage as the build's scene list offers it.
struct StageRef {
  std::string scene;  // the build list's scene name
  int level = 1;      // the saved level that plays this scene
  int stage = 0;      // 0-based floor
  int set = -1;       // the repeat scene's stage set (-1: an authored level)
  int boss = -1;      // the repeat scene's boss
  std::string Label() const;
  // Parses what Label() writes ("LVL$City$1#3", "LVL_REP@2#7"), with the level
  // number taken from the discovered list; nothing when unknown.
  static std::optional<StageRef> Parse(const std::string& label, const std::vector<StageRef>& known);
};

struct RunSettings {
  int difficulty = 3;
  std::uint64_t seed = 1;
  int budget = 25;          // launches
  int frameLimit = 60 * 120;  // a stage that takes longer than two minutes is lost
  bool verbose = false;
};

struct StageResult {
  StageRef stage;
  int difficulty = 0;
  std::uint64_t seed = 0;
  bool won = false;
  bool died = false;
  int launches = 0;
  int damage = 0;       // health lost
  int kills = 0;
  int enemies = 0;      // on the stage when play began
  double seconds = 0;   // game time from the first control to the end
  std::string why;      // how a lost run ended
  // One line: "LABEL won|LOST launches=N damage=N kills=K/E time=S.Ss".
  std::string Line() const;
  // Reads Line() back (the parallel runner collects its workers' lines).
  static std::optional<StageResult> FromLine(const std::string& line);
};

// Every level of the build's scene list with all its stages, then the repeat
// scene's stage sets (each with a boss, in turn), read from the scenes themselves.
std::vector<StageRef> DiscoverStages();

StageResult PlayStage(const StageRef& stage, const RunSettings& settings);

// The search, apart from the world so a test can ask it directly.
struct Launch {
  glm::vec2 drag{0.0f};  // screen pixels
  glm::vec3 force{0.0f};  // the launch velocity the aim makes of it
  bool locksOn = false;  // the chord of the aim meets an enemy
  float score = 0;       // lower is better
  glm::vec3 landing{0.0f};
};

}  // namespace kf::autoplay
