// crash_soak: plays the game headless on a scripted session, kills it with
// SIGKILL at random moments, restarts it on the same data folder and checks
// after every kill that nothing a crash can do loses or corrupts progress:
//   - the save file and the preferences database read (nothing torn, nothing
//     moved aside as damaged);
//   - progress never goes back past the last finished stage (a stage returns
//     to 0 only when the stored health was 0, as the level flow does);
//   - coins and keys are neither lost nor doubled: coins never go down, and
//     rise at most by what the coin pickups of the stages played since can pay
//     (read from the content the game plays; the stage a kill interrupted is
//     played again and counts too);
//   - a second instance on the same folder is refused and changes nothing.
//
//   crash_soak --exe build/debug/src/kestrel-fall --work /tmp/soak --kills 500 [--seed N]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameFile.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/JsonFile.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
  std::string exe, work;
  int kills = 20;
  unsigned seed = 1;
  int coinsPerStage = -1;  // the most one stage may add; by default read from the content
};

constexpr int kSeedCoins = 1234;
constexpr int kSeedKeys = 2;

// The coins the coin pickups of the content can pay (CoinsPickup components,
// their CoinsPickupData's "Coins"), nested templates followed, and what the
// wood chests of one stage may drop: the stage's item allowance of the drop
// table, each item at the table's largest coin amount.
class ContentCoins {
 public:
  explicit ContentCoins(const fs::path& assets) {
    std::error_code ec;
    for (const char* kind : {"templates", "config"})
      for (auto it = fs::recursive_directory_iterator(assets / kind, ec); !ec && it != fs::recursive_directory_iterator();
           it.increment(ec))
        if (it->path().extension() == ".json")
          (std::string(kind) == "config" ? configs_ : templates_)[it->path().stem().string()] = it->path();
  }

  // The most one stage and its level scene together can pay: the largest stage
  // template's pickups, the largest of the level scenes' own and the chests' drops.
  int MostAStagePays(const fs::path& assets) {
    int stage = ChestDrops(), scene = 0;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(assets / "templates" / "stages", ec))
      if (e.path().extension() == ".json") stage = std::max(stage, InTemplate(e.path().stem().string()));
    for (auto& e : fs::directory_iterator(assets / "scenes", ec))
      if (e.path().extension() == ".json") scene = std::max(scene, InFile(e.path()));
    return stage + scene;
  }

 private:
  int InTemplate(const std::string& name) {
    if (auto m = memo_.find(name); m != memo_.end()) return m->second;
    auto t = templates_.find(name);
    if (t == templates_.end() || !open_.insert(name).second) return 0;  // missing, or a cycle the game refuses
    const int coins = InFile(t->second);
    open_.erase(name);
    return memo_[name] = coins;
  }
  int InFile(const fs::path& path) {
    std::string error;
    auto j = kf::ReadJsonFile(path.string(), error);
    return j ? In(*j) : 0;
  }
  int In(const kf::Json& j) {
    int coins = 0;
    if (j.is_object()) {
      if (auto type = j.find("type"); type != j.end() && *type == "CoinsPickup") {
        auto data = j.find("Data");
        if (data != j.end() && data->is_string()) coins += DataCoins(data->get<std::string>());
      }
      if (auto t = j.find("template"); t != j.end() && t->is_string()) coins += InTemplate(t->get<std::string>());
    }
    if (j.is_structured())
      for (const auto& v : j) coins += In(v);
    return coins;
  }
  // The most the chests of one stage drop: over every entry of every drop table,
  // its allowance times its largest coin amount.
  int ChestDrops() {
    int most = 0;
    for (const auto& [name, path] : configs_) {
      std::string error;
      auto j = kf::ReadJsonFile(path.string(), error);
      if (!j || j->value("type", "") != "ChestItemsDropChanceInGameConfig") continue;
      for (const auto& level : j->value("ValuesOnLevels", kf::Json::array()))
        for (const auto& stage : level.value("ValuesOnStages", kf::Json::array())) {
          const kf::Json value = stage.value("Value", kf::Json::object());
          int coins = 0;
          for (const auto& c : value.value("CoinsDropChances", kf::Json::array()))
            coins = std::max(coins, c.value("Coins", 0));
          most = std::max(most, std::max(0, value.value("ChestItemsDropsAmount", 0)) * coins);
        }
    }
    return most;
  }
  int DataCoins(const std::string& name) {
    auto c = configs_.find(name);
    std::string error;
    auto j = c == configs_.end() ? std::nullopt : kf::ReadJsonFile(c->second.string(), error);
    if (!j || j->value("type", "") != "CoinsPickupData") return 0;
    const auto coins = j->find("Coins");
    return coins != j->end() && coins->is_number_integer() ? std::max(0, coins->get<int>()) : 0;
  }
  std::map<std::string, fs::path> templates_, configs_;
  std::map<std::string, int> memo_;
  std::set<std::string> open_;
};

// A session of developer skips: Play in each level scene, stages skipped with A,
// levels finished with D. Each run resumes where the save says.
std::string Script() {
  std::string s;
  auto line = [&](int frame, const std::string& rest) { s += "{\"frame\": " + std::to_string(frame) + ", " + rest + "}\n"; };
  int f = 120;
  for (int block = 0; block < 6; ++block) {
    line(f, R"("do": "down", "x": 1073, "y": 603)");
    line(f + 2, R"("do": "up", "x": 1073, "y": 603)");
    for (int i = 0; i < 4; ++i) line(f + 40 + 20 * i, R"("do": "key", "key": "A")");
    line(f + 140, R"("do": "key", "key": "D")");
    f += 180;
  }
  line(f + 20, R"("do": "quit")");
  return s;
}

pid_t Start(const Options& o, const std::string& data, const std::string& script, const std::string& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    execl(o.exe.c_str(), o.exe.c_str(), "--headless", "--data-dir", data.c_str(), "--script", script.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

struct Seen {
  kf::GameFile progress = kf::GameFile::Default();
  int coins = kSeedCoins, keys = kSeedKeys, hp = -1;
};

bool Later(const kf::GameFile& a, const kf::GameFile& b) {  // a not before b
  return a.CurrentLevel > b.CurrentLevel || (a.CurrentLevel == b.CurrentLevel && a.CurrentStage >= b.CurrentStage);
}

// Reads what a restart would read; empty when all holds, else what went wrong.
std::string Check(const std::string& data, const Seen& before, Seen& now, int coinsPerStage) {
  for (auto& e : fs::directory_iterator(data))
    if (e.path().filename().string().find(".bad-") != std::string::npos)
      return "a file was moved aside as damaged: " + e.path().string();
  const std::string save = data + "/kestrelFall.kf";
  if (kf::Files::Exists(save)) {
    auto bytes = kf::Files::ReadAll(save);
    std::string error;
    auto file = bytes ? kf::GameFile::Deserialize(*bytes, error) : std::nullopt;
    if (!file) return "the save file does not read: " + (bytes ? error : std::string("cannot be opened"));
    std::string note;
    now.progress = kf::GameFile::Playable(*file, note);
    if (!note.empty()) return "the save file holds values out of range: " + note;
  }
  {
    kf::PrefsStore prefs(data + "/prefs.sqlite");
    if (prefs.health() != kf::PrefsStore::Health::Ok) return "the preferences database does not read";
    now.coins = prefs.GetInt("SoftCoins", -1);
    now.keys = prefs.GetInt("KeysCount", -1);
    now.hp = prefs.GetInt("CurrHP", -1);
  }
  const bool diedBefore = before.hp == 0 || now.hp == 0;
  const bool restartOfLevel = now.progress.CurrentLevel == before.progress.CurrentLevel && now.progress.CurrentStage == 0;
  if (!Later(now.progress, before.progress) && !(diedBefore && restartOfLevel))
    return "progress went back from level " + std::to_string(before.progress.CurrentLevel) + " stage " +
           std::to_string(before.progress.CurrentStage) + " to level " + std::to_string(now.progress.CurrentLevel) +
           " stage " + std::to_string(now.progress.CurrentStage);
  if (now.coins < before.coins) return "coins were lost: " + std::to_string(before.coins) + " -> " + std::to_string(now.coins);
  if (now.keys < before.keys) return "keys were lost: " + std::to_string(before.keys) + " -> " + std::to_string(now.keys);
  const int stages = (now.progress.CurrentLevel - before.progress.CurrentLevel) * kf::BaseLevel::StageCountOnLevel +
                     now.progress.CurrentStage - before.progress.CurrentStage;
  // The stages played since: those finished, the one the kill interrupted (its
  // pickups pay again when it is played again), and after a death's restart at
  // most the whole level.
  const int played = (diedBefore && restartOfLevel ? kf::BaseLevel::StageCountOnLevel : std::max(0, stages)) + 1;
  const int most = before.coins + played * coinsPerStage;
  if (now.coins > most) return "coins were doubled: " + std::to_string(before.coins) + " -> " + std::to_string(now.coins);
  if (now.keys > 3 || (coinsPerStage == 0 && now.keys != before.keys))
    return "keys changed without a reason: " + std::to_string(before.keys) + " -> " + std::to_string(now.keys);
  return "";
}

int Fail(const std::string& what, int kill, const std::string& log) {
  std::fprintf(stderr, "crash_soak: after kill %d: %s (the game's output: %s)\n", kill, what.c_str(), log.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--exe") o.exe = v;
    else if (a == "--work") o.work = v;
    else if (a == "--kills") o.kills = std::atoi(v.c_str());
    else if (a == "--seed") o.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
    else if (a == "--coins-per-stage") o.coinsPerStage = std::atoi(v.c_str());
    else {
      std::fprintf(stderr, "crash_soak: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (o.exe.empty() || o.work.empty() || o.kills < 1 || o.coinsPerStage < -1) {
    std::fprintf(stderr, "usage: crash_soak --exe GAME --work DIR [--kills N] [--seed N] [--coins-per-stage N]\n");
    return 2;
  }
  kf::Log::SetPrintLevel(kf::LogLevel::Error);
  // The game finds its data the way the soak does: beside its executable.
  const fs::path assets = kf::FindAssetsDir(o.exe);
  const int contentCoins = ContentCoins(assets).MostAStagePays(assets);
  if (o.coinsPerStage < 0) o.coinsPerStage = contentCoins;
  fs::remove_all(o.work);
  const std::string data = o.work + "/data", script = o.work + "/session.script", log = o.work + "/game.log";
  fs::create_directories(data);
  std::ofstream(script) << Script();
  {
    // A player with coins and keys to lose, who accepted the privacy terms on
    // an earlier start (else the consent window covers the level menu's Play).
    kf::PrefsStore prefs(data + "/prefs.sqlite");
    prefs.SetInt("SoftCoins", kSeedCoins);
    prefs.SetInt("KeysCount", kSeedKeys);
    prefs.SetInt("gdpr_accepted", 1);
    if (!prefs.Save()) return Fail("cannot seed the preferences", 0, log);
  }

  // One whole session first: how long a run lasts, and that it ends cleanly.
  const auto t0 = Clock::now();
  if (int rc = Wait(Start(o, data, script, log)); rc != 0) return Fail("a whole session exited with " + std::to_string(rc), 0, log);
  const auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
  Seen seen;
  if (std::string e = Check(data, Seen{}, seen, o.coinsPerStage); !e.empty()) return Fail(e, 0, log);
  const Seen first = seen;

  std::mt19937 random(o.seed);
  std::uniform_int_distribution<long long> when(0, std::max<long long>(1, whole));
  int secondInstances = 0;
  for (int kill = 1; kill <= o.kills; ++kill) {
    const pid_t pid = Start(o, data, script, log);
    const long long delay = when(random);
    const bool second = kill % 10 == 5;
    if (second) {
      // Halfway into the run, a second game on the same folder must be turned away.
      std::this_thread::sleep_for(std::chrono::milliseconds(delay / 2));
      const int rc = Wait(Start(o, data, script, o.work + "/second.log"));
      if (rc != 4 && rc != 0) return Fail("a second instance exited with " + std::to_string(rc), kill, o.work + "/second.log");
      secondInstances += rc == 4;
      std::this_thread::sleep_for(std::chrono::milliseconds(delay - delay / 2));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    ::kill(pid, SIGKILL);
    const int rc = Wait(pid);
    // Started just before the second one took the folder, it is the one turned away.
    if (rc != 128 + SIGKILL && rc != 0 && !(second && rc == 4)) return Fail("the game exited with " + std::to_string(rc), kill, log);
    Seen now;
    if (std::string e = Check(data, seen, now, o.coinsPerStage); !e.empty()) return Fail(e, kill, log);
    seen = now;
  }
  std::printf("crash_soak: %d kills at random moments of a %lld ms session (seed %u): progress from level %d stage %d "
              "to level %d stage %d, coins %d (at most %d a stage; the content's stages pay %d), keys %d, %d second "
              "instances turned away; nothing lost, torn or doubled\n",
              o.kills, static_cast<long long>(whole), o.seed, first.progress.CurrentLevel, first.progress.CurrentStage,
              seen.progress.CurrentLevel, seen.progress.CurrentStage, seen.coins, o.coinsPerStage, contentCoins, seen.keys,
              secondInstances);
  return 0;
}
