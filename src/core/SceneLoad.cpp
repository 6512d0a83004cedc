/*
 * Finds the level scenes among the build's scenes and decides which one to load next.
 * GetListLevels runs ParseLevelName over the build list and caches the result, and the current
 * level, the next level and the saved level are all looked up in that cache. The cache keeps build
 * order rather than number order, so each search takes the first match in the build. The first
 * call fixes the list, so the SceneSet has to be current by then. Lookups give empty results
 * without an engine, while loads go through Scenes(), which throws.
 */
#include "core/SceneLoad.h"

#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/scene/SceneSet.h"

namespace kf {

std::optional<std::vector<Level>> SceneLoad::levelsCash;

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// For "LVL$Harbour$12" the scans stop at index 3 and index 11, which become the comment bounds,
// and the digits from index 12 on give 12. Characters between "LVL" and the first "$" are skipped.
// A name that ends before a digit is found is quietly no level.
std::optional<Level> SceneLoad::ParseLevelName(const std::string& name) {
  if (name.size() < 3 || name[0] != 'L' || name[1] != 'V' || name[2] != 'L') return std::nullopt;
  Level level;
  level.FullName = name;
  std::size_t i = 3;
  while (i < name.size() && name[i] != '$') ++i;
  if (i >= name.size()) return std::nullopt;
  level.StartIndexComent = static_cast<int>(i);
  ++i;
  while (i < name.size() && name[i] != '$') ++i;
  if (i >= name.size()) return std::nullopt;
  level.EndIndexComent = static_cast<int>(i);
  ++i;
  // A later "$" before the number closes the comment there instead.
  while (i < name.size() && !IsDigit(name[i])) {
    // In "LVL$a$b$7" the end moves from index 5 to index 7.
    if (name[i] == '$') level.EndIndexComent = static_cast<int>(i);
    ++i;
  }
  if (i >= name.size()) return std::nullopt;
  long long number = 0;
  for (std::size_t k = i; k < name.size(); ++k) {
    if (!IsDigit(name[k])) {
      Log::Error("scene \"", name, "\" is named like a level but its number \"", name.substr(i),
                 "\" is not a whole number; it is left out of the level list");
      return std::nullopt;
    }
    number = number * 10 + (name[k] - '0');
    // Checked after each digit, so the sum stays small and a very long run of digits cannot
    // overflow it. 1000000 itself still passes.
    if (number > 1000000) {
      Log::Error("scene \"", name, "\": level number too large; it is left out of the level list");
      return std::nullopt;
    }
  }
  level.NumerLevel = static_cast<int>(number);
  return level;
}

const std::vector<Level>& SceneLoad::GetListLevels() {
  if (!levelsCash) {
    std::vector<Level> list;
    if (SceneSet* set = SceneSet::Current())
      for (auto& s : set->buildList())
        if (auto l = ParseLevelName(s.name)) list.push_back(*l);
    levelsCash = std::move(list);
  }
  return *levelsCash;
}

// References handed out by GetListLevels dangle after this.
void SceneLoad::ResetCache() { levelsCash.reset(); }

std::optional<Level> SceneLoad::GetCurrentLevel() {
  SceneSet* set = SceneSet::Current();
  if (!set) return std::nullopt;
  const std::string& active = set->active().name();
  for (auto& l : GetListLevels())
    if (l.FullName == active) return l;
  return std::nullopt;
}

namespace {
// Scene loading needs the running engine's scenes; without one it is a programming error.
SceneSet& Scenes() {
  SceneSet* set = SceneSet::Current();
  if (!set) throw std::logic_error("scene loading needs a running engine");
  return *set;
}
}  // namespace

void SceneLoad::LoadLevel(const Level& level) {
  SceneSet& scenes = Scenes();
  // A level that is already active is not restarted, unlike the repeat scene.
  if (scenes.active().name() != level.FullName) scenes.LoadScene(level.FullName);
}

void SceneLoad::LoadRepeatLevel() {
  SceneSet& scenes = Scenes();
  bool found = false;
  for (auto& s : scenes.buildList())
    if (s.name.find("REP") != std::string::npos) {
      scenes.LoadScene(s.name);  // the active one restarts too
      found = true;
    }
  if (!found) Log::Error("the build has no repeat scene (a scene whose name contains \"REP\")");
}

void SceneLoad::LevelPassed() {
  const auto cur = GetCurrentLevel();
  const auto& levels = GetListLevels();
  // The last level is recognised by the count: with 12 level scenes, finishing number 12 leads to
  // the repeat scene. Finishing the repeat scene, which has no Level, loads it again.
  if (!cur || cur->NumerLevel == static_cast<int>(levels.size())) {
    LoadRepeatLevel();
    return;
  }
  for (auto& l : levels)
    if (l.NumerLevel > cur->NumerLevel) {
      LoadLevel(l);
      return;
    }
  // Reached when no number is higher and the current one is not the count: with levels 1, 2 and 5,
  // finishing 5 goes back to 1.
  for (auto& l : levels)
    if (l.NumerLevel == 1) {
      LoadLevel(l);
      return;
    }
  Log::Error("no level scene to go to after level ", cur->NumerLevel);
}

SceneLoad::SavedLevelScene SceneLoad::SceneForSavedLevel(int savedLevel) {
  const auto& levels = GetListLevels();
  SavedLevelScene out;
  // The limit is the number of level scenes, not the highest level number. With levels 1, 2 and 5,
  // a saved 4 means the repeat scene, and a saved 3 falls through to the third entry, level 5.
  // Zero and negative numbers end in the error below with an empty result.
  if (savedLevel > static_cast<int>(levels.size())) {
    out.repeat = true;
    return out;
  }
  for (auto& l : levels)
    if (l.NumerLevel == savedLevel) {
      out.level = l;
      return out;
    }
  if (savedLevel >= 1 && savedLevel <= static_cast<int>(levels.size())) {
    // The build numbers its levels with a gap: play the level at that place in the list.
    out.level = levels[static_cast<std::size_t>(savedLevel - 1)];
    Log::Warning("no level scene carries the saved level number ", savedLevel, "; playing \"",
                 out.level->FullName, "\", the level at that place in the build's list");
    return out;
  }
  Log::Error("the build has no level scene for the saved level ", savedLevel);
  return out;
}

void SceneLoad::LoadSavedLevel(int savedLevel) {
  const SavedLevelScene target = SceneForSavedLevel(savedLevel);
  if (target.repeat) LoadRepeatLevel();
  else if (target.level) LoadLevel(*target.level);
}

void SceneLoad::LoadMenu() { Scenes().LoadScene(0); }
void SceneLoad::Level1Load() { Scenes().LoadScene(0); }

// Drops the last six characters whatever they are, then everything up to the last slash of either
// kind. A path of six characters or fewer gives an empty string.
std::string SceneLoad::GetNameSceneFromPath(const std::string& path) {
  std::string s = path.size() > 6 ? path.substr(0, path.size() - 6) : std::string();
  const auto slash = s.find_last_of("/\\");
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

}  // namespace kf
