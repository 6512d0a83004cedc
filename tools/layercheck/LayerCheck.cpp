#include "LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>

namespace fs = std::filesystem;

namespace layercheck {
namespace {

const std::map<std::string, int>& PlatformLayers() {
  static const std::map<std::string, int> layers = {
      {"log", 0},     {"events", 0}, {"time", 1},  {"storage", 1}, {"scene", 2},    {"assets", 3},  {"input", 4},
      {"physics", 5}, {"render", 5}, {"audio", 5}, {"anim", 6},    {"ui", 6},       {"services", 7}, {"engine", 8}};
  return layers;
}

const std::vector<std::string>& GameFolders() {
  static const std::vector<std::string> folders = {"core",     "player",    "enemies", "economy", "skins",       "services",
                                                   "ui",       "narrative", "audio",   "localization"};
  return folders;
}

bool IsGameFolder(const std::string& f) {
  const auto& g = GameFolders();
  return std::find(g.begin(), g.end(), f) != g.end();
}

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> out;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      out.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  out.push_back(part);
  return out;
}

bool IsBullet(const std::string& include) {
  static const char* prefixes[] = {"btBullet", "Bullet", "LinearMath/", "BulletCollision/", "BulletDynamics/",
                                   "bullet/"};
  for (const char* p : prefixes)
    if (include.rfind(p, 0) == 0) return true;
  return false;
}

bool IsInterfaceHeader(const std::string& name) {
  return name.size() > 3 && name[0] == 'I' && std::isupper(static_cast<unsigned char>(name[1])) &&
         name.substr(name.size() - 2) == ".h";
}

}  // namespace

const std::vector<std::string>& SharedRecords() {
  static const std::vector<std::string> records = {
      "core/StageIconParams.h",  // one icon of the HUD's stage strip
      "core/EventManager.h",     // the events shared by unrelated subsystems
      "core/GameConfig.h",       // the game-wide tuning asset (the booster cool-down)
      "core/DifficultyConfig.h", // one step of the adaptive difficulty (the enemies' timings)
      "economy/BoosterName.h",   // the three boosters' names
      "economy/BoosterData.h",   // the boosters' data records (configuration assets)
      "economy/PlayerProfile.h", // coins and keys over Prefs
      "localization/Language.h",  // the languages the game is made in (a dialogue line holds one text per language)
      "narrative/DialogueData.h",  // the authored dialogue lines (the level flow picks a stage's entry)
      "player/ContactPlayer.h",  // the hero's four contact probes
      "services/PrivacySettings.h",  // the privacy-policy address (consent window, settings panel)
      "skins/Skin.h",                // the authored skin records and their stored form
      "ui/MainThreadDispatcher.h",   // the queue that takes work from other threads to the main one
  };
  return records;
}

std::string Judge(const std::string& file, const std::string& include, bool angled) {
  const std::vector<std::string> from = Split(file);
  if (angled) {
    if (!IsBullet(include)) return "";
    const bool physics = from.size() > 2 && from[0] == "src" && from[1] == "platform" && from[2] == "physics";
    const bool baseline = from.size() > 1 && from[0] == "bench" && from[1] == "physics";
    if (physics || baseline) return "";
    return "only src/platform/physics includes Bullet (<" + include + ">)";
  }
  if (from.size() < 3 || from[0] != "src") return "";  // tests, benchmarks and tools include what they test
  const std::vector<std::string> to = Split(include);
  if (to.size() < 2) return "";
  const std::string& fromFolder = from[1];
  if (fromFolder == "app") return "";  // the composition root

  if (fromFolder == "platform") {
    if (to[0] != "platform") return "src/platform never includes the game (\"" + include + "\")";
    if (from.size() < 4 || to.size() < 3) return "";
    const auto& layers = PlatformLayers();
    auto a = layers.find(from[2]), b = layers.find(to[1]);
    if (a == layers.end()) return "platform/" + from[2] + " is not a known layer: add it to tools/layercheck";
    if (b == layers.end()) return "platform/" + to[1] + " is not a known layer: add it to tools/layercheck";
    if (b->second > a->second)
      return "platform/" + from[2] + " may not include platform/" + to[1] + " (\"" + include +
             "\"): it is a higher layer";
    return "";
  }

  if (!IsGameFolder(fromFolder) || to[0] == "platform" || to[0] == fromFolder) return "";
  if (to[0] == "app") return "only main() includes the composition root (\"" + include + "\")";
  if (!IsGameFolder(to[0])) return "";
  const auto& shared = SharedRecords();
  if (IsInterfaceHeader(to.back()) || std::find(shared.begin(), shared.end(), include) != shared.end()) return "";
  return fromFolder + "/ reaches into " + to[0] + "/ through \"" + include +
         "\": include its interface (I<Name>.h), or list a plain record in tools/layercheck";
}

std::vector<Violation> Check(const fs::path& root) {
  std::vector<Violation> out;
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const char* top : {"src", "tests", "bench", "tools"}) {
    const fs::path dir = root / top;
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
      const auto ext = e.path().extension();
      if (e.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".hpp")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
      const std::string rel = fs::relative(p, root).generic_string();
      // The checker's own failing fixtures are checked by their own test.
      if (rel.find("/fixtures/") != std::string::npos) continue;
      std::ifstream in(p);
      std::string text;
      int line = 0;
      while (std::getline(in, text)) {
        ++line;
        std::smatch m;
        if (!std::regex_search(text, m, include)) continue;
        std::string why = Judge(rel, m[2].str(), m[1].str() == "<");
        if (!why.empty()) out.push_back({rel, line, std::move(why)});
      }
    }
  }
  return out;
}

}  // namespace layercheck
