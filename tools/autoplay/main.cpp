// autoplay: the bot that proves every authored stage can be won through the
// player's own input, and the balancing runs over the difficulty steps.
//
//   autoplay --list
//   autoplay [--stage LABEL]... [--difficulty N] [--seed S] [--budget B] [--jobs J] [--verbose]
//       plays the named stages (all of them by default); one line per stage; exit 1 if one is lost
//   autoplay --balance FILE [--seeds K] [--jobs J] [--budget B]
//       every stage x every difficulty step x seeds 1..K; writes the table with this command line
//
// Stages run in worker processes (--jobs, default 1); a worker is this program
// with --worker and the jobs it plays, one "LABEL,DIFFICULTY,SEED" each.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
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
  std::string label;
  int difficulty = 0;
  unsigned long long seed = 1;
};

int Usage() {
  std::fprintf(stderr,
               "usage: autoplay --list\n"
               "       autoplay [--stage LABEL]... [--difficulty N] [--seed S] [--budget B] [--jobs J] [--verbose]\n"
               "       autoplay --balance FILE [--seeds K] [--jobs J] [--budget B]\n");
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

// Runs the jobs in `jobs` worker processes and returns their result lines in job order.
std::vector<StageResult> RunJobs(const std::vector<Job>& all, int jobs, int budget, bool echo) {
  std::vector<StageResult> results;
  if (all.empty()) return results;
  jobs = std::max(1, std::min<int>(jobs, static_cast<int>(all.size())));
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const fs::path dir = fs::temp_directory_path() / ("kf-autoplay-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<pid_t> pids;
  std::vector<fs::path> outs;
  for (int w = 0; w < jobs; ++w) {
    std::vector<std::string> args{self, "--worker", "--budget", std::to_string(budget)};
    for (std::size_t i = static_cast<std::size_t>(w); i < all.size(); i += static_cast<std::size_t>(jobs))
      args.push_back(all[i].label + "," + std::to_string(all[i].difficulty) + "," + std::to_string(all[i].seed));
    const fs::path out = dir / ("worker" + std::to_string(w) + ".txt");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &fa, nullptr, argv.data(), environ) != 0) {
      std::fprintf(stderr, "autoplay: could not start a worker\n");
      pid = -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    pids.push_back(pid);
    outs.push_back(out);
  }
  for (pid_t pid : pids)
    if (pid > 0) {
      int status = 0;
      waitpid(pid, &status, 0);
    }
  std::map<std::string, StageResult> byJob;
  for (const fs::path& out : outs) {
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
      if (auto r = StageResult::FromLine(line)) {
        byJob[r->stage.scene + "," + std::to_string(r->difficulty) + "," + std::to_string(r->seed)] = *r;
        if (echo) std::printf("%s\n", line.c_str());
      }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  for (const Job& j : all) {
    auto it = byJob.find(j.label + "," + std::to_string(j.difficulty) + "," + std::to_string(j.seed));
    StageResult r;
    if (it != byJob.end()) {
      r = it->second;
    } else {
      r.stage.scene = j.label;
      r.difficulty = j.difficulty;
      r.seed = j.seed;
      r.why = "the worker gave no result (crashed?)";
      std::printf("%s LOST (%s)\n", j.label.c_str(), r.why.c_str());
    }
    results.push_back(r);
  }
  return results;
}

int Worker(const std::vector<std::string>& jobs, int budget) {
  const auto known = DiscoverStages();
  int failed = 0;
  for (const std::string& j : jobs) {
    std::istringstream in(j);
    std::string label, d, s;
    std::getline(in, label, ',');
    std::getline(in, d, ',');
    std::getline(in, s, ',');
    auto ref = StageRef::Parse(label, known);
    if (!ref) {
      std::fprintf(stderr, "autoplay: no stage %s\n", label.c_str());
      ++failed;
      continue;
    }
    RunSettings rs;
    rs.difficulty = std::atoi(d.c_str());
    rs.seed = std::strtoull(s.c_str(), nullptr, 10);
    rs.budget = budget;
    const StageResult r = PlayStage(*ref, rs);
    std::printf("%s\n", r.Line().c_str());
    std::fflush(stdout);
  }
  return failed ? 1 : 0;
}

std::string CommandLine(int argc, char** argv) {
  std::string s = "autoplay";
  for (int i = 1; i < argc; ++i) s += std::string(" ") + argv[i];
  return s;
}

int Balance(const std::string& file, const std::string& commandLine, int seeds, int jobs, int budget) {
  const auto stages = DiscoverStages();
  const int steps = DifficultySteps();
  if (stages.empty() || steps == 0) {
    std::fprintf(stderr, "autoplay: no stages or no difficulty steps\n");
    return 1;
  }
  std::vector<Job> all;
  for (const StageRef& s : stages)
    for (int d = 0; d < steps; ++d)
      for (int seed = 1; seed <= seeds; ++seed) all.push_back({s.Label(), d, static_cast<unsigned long long>(seed)});
  const auto results = RunJobs(all, jobs, budget, false);
  struct Cell {
    int runs = 0, wins = 0, launches = 0, damage = 0;
  };
  std::map<std::string, std::vector<Cell>> table;
  std::vector<Cell> total(static_cast<std::size_t>(steps));
  for (const StageResult& r : results) {
    auto& row = table[r.stage.scene];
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
      << "Made by `" << commandLine << "` (from the build folder's tools/autoplay).\n\n"
      << "Every stage at every difficulty step (0 easiest), " << seeds
      << " seeds each; a cell is win rate / mean launches / mean damage taken (of 100 health).\n\n"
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
    else if (worker && a.find(',') != std::string::npos) workerJobs.push_back(a);
    else return Usage();
  }
  // The bot's output is its lines; the game's own log goes to stderr only when asked for.
  if (!verbose) kf::Log::SetPrintLevel(kf::LogLevel::Error);
  if (worker) return Worker(workerJobs, static_cast<int>(budget));
  if (!balance.empty()) return Balance(balance, CommandLine(argc, argv), static_cast<int>(seeds), static_cast<int>(jobs),
                                       static_cast<int>(budget));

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
  if (jobs == 1) {
    for (const StageRef& s : play) {
      RunSettings rs;
      rs.difficulty = static_cast<int>(difficulty);
      rs.seed = static_cast<std::uint64_t>(seed);
      rs.budget = static_cast<int>(budget);
      rs.verbose = verbose;
      results.push_back(PlayStage(s, rs));
      std::printf("%s\n", results.back().Line().c_str());
      std::fflush(stdout);
    }
  } else {
    std::vector<Job> all;
    for (const StageRef& s : play)
      all.push_back({s.Label(), static_cast<int>(difficulty), static_cast<unsigned long long>(seed)});
    results = RunJobs(all, static_cast<int>(jobs), static_cast<int>(budget), true);
  }
  int lost = 0;
  for (const StageResult& r : results) lost += !r.won;
  std::printf("autoplay: %zu stages, %d won, %d lost (difficulty step %lld)\n", results.size(),
              static_cast<int>(results.size()) - lost, lost, difficulty);
  return lost ? 1 : 0;
}
