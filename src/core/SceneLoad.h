#pragma once
// Authored level scenes found by name among the build's scenes: "LVL", a free
// comment between two "$", then the level number (LVL$Harbour$12 is level 12).
// The repeat level's scene has "REP" in its name and is no level scene.
#include <optional>
#include <string>
#include <vector>

namespace kf {

struct Level {
  int StartIndexComent = -1;
  int EndIndexComent = -1;
  std::string FullName;
  int NumerLevel = 0;
};

class SceneLoad {
 public:
  // Built once per run of the application from the build's scene list.
  static const std::vector<Level>& GetListLevels();
  // The Level of the active scene, or nothing (the start and repeat scenes).
  static std::optional<Level> GetCurrentLevel();
  static void LoadLevel(const Level& level);
  static void LoadRepeatLevel();
  // After a level's completion screen: the next authored level, or the repeat scene.
  static void LevelPassed();

  // Where a saved level is played: the repeat scene past the last authored
  // level, otherwise the authored level of that number (by list position when
  // no scene carries the number, logged). Nothing when the build has no level.
  // The start scene and a level scene's StartGame both ask here, so they agree.
  struct SavedLevelScene {
    bool repeat = false;
    std::optional<Level> level;
  };
  static SavedLevelScene SceneForSavedLevel(int savedLevel);
  // Loads what SceneForSavedLevel names (nothing when it names nothing).
  static void LoadSavedLevel(int savedLevel);
  static void LoadMenu();
  static void Level1Load();
  static std::string GetNameSceneFromPath(const std::string& path);

  // One scene name by the rules above; nothing when it is no level scene.
  // A number part with other characters than digits is logged and yields nothing.
  static std::optional<Level> ParseLevelName(const std::string& name);
  // Forgets the cached list (tests that swap the build list).
  static void ResetCache();

 private:
  static std::optional<std::vector<Level>> levelsCash;
};

}  // namespace kf
