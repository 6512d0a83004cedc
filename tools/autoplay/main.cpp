// autoplay: the bot that proves every authored stage can be won through the
// player's own input, and the balancing runs over the difficulty steps.
//
//   autoplay --list
//   autoplay [--stage LABEL]... [--difficulty N] [--seed S] [--budget B] [--jobs J] [--verbose]
//       plays the named stages (all of them by default); one line per stage; exit 1 if one is lost
//   autoplay --balance FILE [--seeds K] [--jobs J] [--budget B] [--stage LABEL]...
//       every stage (or the named ones) x every difficulty step x seeds 1..K; writes the
//       table with this command line and, per step, the spread of the seeds' means
//
// Every stage runs in a worker process of its own (--jobs at a time, default 1):
// this program with --worker and its job "SCENE|LEVEL|STAGE|SET|BOSS|DIFFICULTY|SEED".
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "core/DifficultyRepository.h"
#include "platform/assets/Asset.h"
#include "platform/log/Log.h"

extern char** environ;

namespace {

using namespace kf::autoplay;
namespace fs = std::filesystem;

struct Job {
  StageRef stage;
  int difficulty = 0;
  unsigned long long seed = 1;
};

int Usage() {
  std::fprintf(stderr,
               "usage: autoplay --list\n"
               "       autoplay [--stage LABEL]... [--difficulty N] [--seed S] [--budget B] [--jobs J] [--verbose]\n"
               "       autoplay --balance FILE [--seeds K] [--jobs J] [--budget B] [--stage LABEL]...\n");
  return 2;
}

bool ParseInt(const char* s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s, &end, 10);
  return end && *end == 0 && end != s;
}

int DifficultySteps() {
  kf::AssetDatabase::SetRoot(KF_SOURCE_ASSETS_DIR);
  auto settings = kf::AssetDatabase::Load<kf::DifficultySettings>("DifficultySettings");
  return settings ? static_cast<int>(settings->DifficultyConfigs.size()) : 0;
}

// A job names its stage in full, so a worker needs no look at the scene list.
std::string JobArg(const Job& j) {
  const StageRef& s = j.stage;
  return s.scene + "|" + std::to_string(s.level) + "|" + std::to_string(s.stage) + "|" + std::to_string(s.set) + "|" +
         std::to_string(s.boss) + "|" + std::to_string(j.difficulty) + "|" + std::to_string(j.seed);
}

std::optional<Job> ParseJob(const std::string& arg) {
  std::vector<std::string> f;
  std::istringstream in(arg);
  for (std::string part; std::getline(in, part, '|');) f.push_back(part);
  long long v[6];
  if (f.size() != 7) return std::nullopt;
  for (int i = 0; i < 6; ++i)
    if (!ParseInt(f[static_cast<std::size_t>(i + 1)].c_str(), v[i])) return std::nullopt;
  Job j;
  j.stage = {f[0], int(v[0]), int(v[1]), int(v[2]), int(v[3])};
  j.difficulty = int(v[4]);
  j.seed = static_cast<unsigned long long>(v[5]);
  return j;
}

// Stages of one scene a worker plays in a row, its assets read once: loading a
// level scene's files costs about as much as playing one of its floors.
constexpr std::size_t kBatch = 4;

// Plays the jobs in worker processes, `jobs` at a time, each worker a batch of
// up to kBatch stages of one scene, and returns the results in job order. A
// fresh world for every stage and a process per batch: what a stage leaves
// behind reaches no later one but through the loaded, read-only assets, so a
// stage plays alike alone and in a batch (the tests compare the two).
std::vector<StageResult> RunJobs(const std::vector<Job>& all, int jobs, int budget, bool echo) {
  std::vector<StageResult> results(all.size());
  if (all.empty()) return results;
  // [first, last) of `all` per batch: consecutive jobs of the same scene.
  std::vector<std::pair<std::size_t, std::size_t>> batches;
  for (std::size_t i = 0; i < all.size();) {
    std::size_t j = i + 1;
    while (j < all.size() && j - i < kBatch && all[j].stage.scene == all[i].stage.scene) ++j;
    batches.emplace_back(i, j);
    i = j;
  }
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const fs::path dir = fs::temp_directory_path() / ("kf-autoplay-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::map<pid_t, std::size_t> running;
  std::size_t next = 0;
  auto collect = [&](std::size_t b) {
    const auto [first, last] = batches[b];
    std::vector<StageResult> got;
    std::ifstream in(dir / (std::to_string(b) + ".txt"));
    for (std::string line; std::getline(in, line);)
      if (auto r = StageResult::FromLine(line)) got.push_back(*r);
    for (std::size_t i = first; i < last; ++i) {
      StageResult r;
      // The worker writes a line per job in order; a line is matched to its job by the label.
      const std::size_t k = i - first;
      if (k < got.size() && got[k].stage.scene == all[i].stage.Label()) {
        r = got[k];
      } else {
        r.difficulty = all[i].difficulty;
        r.seed = all[i].seed;
        r.why = "the worker gave no result (crashed?)";
      }
      r.stage = all[i].stage;
      results[i] = r;
      if (echo) {
        std::printf("%s\n", r.Line().c_str());
        std::fflush(stdout);
      }
    }
  };
  while (next < batches.size() || !running.empty()) {
    while (next < batches.size() && static_cast<int>(running.size()) < jobs) {
      std::vector<std::string> args{self, "--worker", "--budget", std::to_string(budget)};
      for (std::size_t i = batches[next].first; i < batches[next].second; ++i) args.push_back(JobArg(all[i]));
      const fs::path out = dir / (std::to_string(next) + ".txt");
      posix_spawn_file_actions_t fa;
      posix_spawn_file_actions_init(&fa);
      posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      pid_t pid = 0;
      const bool started = posix_spawn(&pid, self.c_str(), &fa, nullptr, argv.data(), environ) == 0;
      posix_spawn_file_actions_destroy(&fa);
      if (started) running[pid] = next;
      else collect(next);
      ++next;
    }
    if (running.empty()) continue;
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    auto it = running.find(done);
    if (it == running.end()) continue;
    collect(it->second);
    running.erase(it);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return results;
}

int Worker(const std::vector<std::string>& jobs, int budget) {
  int failed = 0;
  for (const std::string& arg : jobs) {
    auto j = ParseJob(arg);
    if (!j) {
      std::fprintf(stderr, "autoplay: not a job: %s\n", arg.c_str());
      ++failed;
      continue;
    }
    RunSettings rs;
    rs.difficulty = j->difficulty;
    rs.seed = j->seed;
    rs.budget = budget;
    rs.keepAssets = true;
    std::printf("%s\n", PlayStage(j->stage, rs).Line().c_str());
    std::fflush(stdout);
  }
  return failed ? 1 : 0;
}

std::string CommandLine(int argc, char** argv) {
  std::string s = argv[0];
  for (int i = 1; i < argc; ++i) s += std::string(" ") + argv[i];
  return s;
}

int Balance(const std::string& file, const std::string& commandLine, int seeds, int jobs, int budget,
            const std::vector<std::string>& only) {
  std::vector<StageRef> stages = DiscoverStages();
  if (!only.empty()) {
    // A subset to tune on: the named stages, in the order given.
    const std::vector<StageRef> known = stages;
    stages.clear();
    for (const std::string& label : only) {
      auto ref = StageRef::Parse(label, known);
      if (!ref) {
        std::fprintf(stderr, "autoplay: no stage %s (see --list)\n", label.c_str());
        return 2;
      }
      stages.push_back(*ref);
    }
  }
  const int steps = DifficultySteps();
  if (stages.empty() || steps == 0) {
    std::fprintf(stderr, "autoplay: no stages or no difficulty steps\n");
    return 1;
  }
  std::vector<Job> all;
  for (const StageRef& s : stages)
    for (int d = 0; d < steps; ++d)
      for (int seed = 1; seed <= seeds; ++seed) all.push_back({s, d, static_cast<unsigned long long>(seed)});
  const auto results = RunJobs(all, jobs, budget, false);
  struct Cell {
    int runs = 0, wins = 0, launches = 0, damage = 0;
  };
  std::map<std::string, std::vector<Cell>> table;
  std::vector<Cell> total(static_cast<std::size_t>(steps));
  // Per step and seed, over all stages: a seed is one player's pace and one draw of
  // the enemies' delays, so the spread of these sums says how far a step's mean is
  // from noise.
  std::vector<std::vector<Cell>> perSeed(static_cast<std::size_t>(steps), std::vector<Cell>(static_cast<std::size_t>(seeds)));
  for (const StageResult& r : results) {
    if (r.seed >= 1 && r.seed <= static_cast<std::uint64_t>(seeds)) {
      Cell& c = perSeed[static_cast<std::size_t>(r.difficulty)][static_cast<std::size_t>(r.seed - 1)];
      ++c.runs;
      c.wins += r.won;
      c.launches += r.launches;
      c.damage += r.damage;
    }
    auto& row = table[r.stage.Label()];
    row.resize(static_cast<std::size_t>(steps));
    for (Cell* c : {&row[static_cast<std::size_t>(r.difficulty)], &total[static_cast<std::size_t>(r.difficulty)]}) {
      ++c->runs;
      c->wins += r.won;
      c->launches += r.launches;
      c->damage += r.damage;
    }
  }
  std::ofstream out(file);
  out << "# Balancing table of the autoplay bot\n\n"
      << "Made by `" << commandLine << "`, run in the source folder.\n\n"
      << "Every stage at every difficulty step (0 easiest), " << seeds
      << " seeds each; a cell is win rate / mean launches / mean damage taken (of 100 health). "
      << "The last rows give, per step, the lowest and highest of the seeds' all-stage means.\n\n"
      << "| stage |";
  for (int d = 0; d < steps; ++d) out << " step " << d << " |";
  out << "\n|---|";
  for (int d = 0; d < steps; ++d) out << "---|";
  out << "\n";
  auto cell = [&](const Cell& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.0f%% / %.1f / %.1f |", c.runs ? 100.0 * c.wins / c.runs : 0.0,
                  c.runs ? double(c.launches) / c.runs : 0.0, c.runs ? double(c.damage) / c.runs : 0.0);
    return std::string(buf);
  };
  for (const StageRef& s : stages) {
    auto it = table.find(s.Label());
    if (it == table.end()) continue;
    out << "| " << s.Label() << " |";
    for (const Cell& c : it->second) out << cell(c);
    out << "\n";
  }
  out << "| **all stages** |";
  for (const Cell& c : total) out << cell(c);
  out << "\n";
  // The lowest and highest of the seeds' all-stage means.
  auto spread = [&](auto value, const char* format) {
    for (const auto& row : perSeed) {
      double lo = 0, hi = 0;
      bool any = false;
      for (const Cell& c : row) {
        if (!c.runs) continue;
        const double v = value(c);
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
      }
      char buf[64];
      std::snprintf(buf, sizeof buf, format, lo, hi);
      out << " " << buf << " |";
    }
    out << "\n";
  };
  out << "| seeds: win rate |";
  spread([](const Cell& c) { return 100.0 * c.wins / c.runs; }, "%.0f–%.0f%%");
  out << "| seeds: launches |";
  spread([](const Cell& c) { return double(c.launches) / c.runs; }, "%.1f–%.1f");
  out << "| seeds: damage |";
  spread([](const Cell& c) { return double(c.damage) / c.runs; }, "%.1f–%.1f");
  std::printf("autoplay: wrote %s (%zu runs)\n", file.c_str(), results.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 1);
  bool list = false, worker = false, verbose = false;
  long long difficulty = -1, seed = 1, budget = 25, jobs = 1, seeds = 3;
  std::string balance;
  std::vector<std::string> stages, workerJobs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto num = [&](long long& v) { return i + 1 < argc && ParseInt(argv[++i], v); };
    if (a == "--list") list = true;
    else if (a == "--worker") worker = true;
    else if (a == "--verbose") verbose = true;
    else if (a == "--stage" && i + 1 < argc) stages.push_back(argv[++i]);
    else if (a == "--balance" && i + 1 < argc) balance = argv[++i];
    else if (a == "--difficulty") { if (!num(difficulty)) return Usage(); }
    else if (a == "--seed") { if (!num(seed)) return Usage(); }
    else if (a == "--seeds") { if (!num(seeds) || seeds < 1) return Usage(); }
    else if (a == "--budget") { if (!num(budget) || budget < 1) return Usage(); }
    else if (a == "--jobs") { if (!num(jobs) || jobs < 1) return Usage(); }
    else if (worker && a.find('|') != std::string::npos) workerJobs.push_back(a);
    else return Usage();
  }
  // The bot's output is its lines; the game's own log goes to stderr only when asked for.
  if (!verbose) kf::Log::SetPrintLevel(kf::LogLevel::Error);
  if (worker) return Worker(workerJobs, static_cast<int>(budget));
  if (!balance.empty()) return Balance(balance, CommandLine(argc, argv), static_cast<int>(seeds), static_cast<int>(jobs),
                                       static_cast<int>(budget), stages);

  const auto known = DiscoverStages();
  if (list) {
    for (const StageRef& s : known) std::printf("%s\n", s.Label().c_str());
    return known.empty() ? 1 : 0;
  }
  if (difficulty < 0) difficulty = DifficultySteps() / 2;  // the middle step
  std::vector<StageRef> play;
  if (stages.empty()) play = known;
  for (const std::string& label : stages) {
    auto ref = StageRef::Parse(label, known);
    if (!ref) {
      std::fprintf(stderr, "autoplay: no stage %s (see --list)\n", label.c_str());
      return 2;
    }
    play.push_back(*ref);
  }
  if (play.empty()) {
    std::fprintf(stderr, "autoplay: the build has no stages\n");
    return 1;
  }
  std::vector<StageResult> results;
  if (verbose) {
    // Watching the bot: in this process, with the game's log.
    for (const StageRef& st : play) {
      RunSettings rs;
      rs.difficulty = static_cast<int>(difficulty);
      rs.seed = static_cast<std::uint64_t>(seed);
      rs.budget = static_cast<int>(budget);
      rs.verbose = true;
      results.push_back(PlayStage(st, rs));
      std::printf("%s\n", results.back().Line().c_str());
    }
  } else {
    std::vector<Job> all;
    for (const StageRef& st : play) all.push_back({st, static_cast<int>(difficulty), static_cast<unsigned long long>(seed)});
    results = RunJobs(all, static_cast<int>(jobs), static_cast<int>(budget), true);
  }
  int lost = 0;
  for (const StageResult& r : results) lost += !r.won;
  std::printf("autoplay: %zu stages, %d won, %d lost (difficulty step %lld)\n", results.size(),
              static_cast<int>(results.size()) - lost, lost, difficulty);
  return lost ? 1 : 0;
}
