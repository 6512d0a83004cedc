// How soon a launch shows its first frame, measured on whole processes in one
// run: the game (its first frame is the loading screen) against an empty SDL +
// OpenGL window, the least any SDL game can do. Each iteration starts the
// process and stops the clock when it reports its first swap on stderr
// ("first frame shown"), then lets it quit.
// Goal: the game's first frame within 3x the empty window's.
//   SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS=2 taskset -c A,B bench_start
// The game is build/<preset>/src/kestrel-fall beside this benchmark (KF_GAME=PATH for another).
// Run with --empty-window, this program is the empty window itself.
#include <benchmark/benchmark.h>

#include "../EmptyWindow.h"

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const auto g_start = std::chrono::steady_clock::now();

int EmptyWindow() {
  return kf::bench::RunEmptyWindow(1, [] {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
    std::fprintf(stderr, "first frame shown %d ms after start\n", static_cast<int>(ms + 0.5));
  });
}

std::string Self() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// Starts `args`, returns the seconds until a stderr line holds "first frame shown", or -1.
double TimeToFirstFrame(const std::vector<std::string>& args) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    close(pipefd[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipefd[1]);
  double seconds = -1;
  std::string buffer;
  char chunk[4096];
  for (ssize_t n; (n = read(pipefd[0], chunk, sizeof chunk)) > 0;) {
    buffer.append(chunk, static_cast<std::size_t>(n));
    if (seconds < 0 && buffer.find("first frame shown") != std::string::npos)
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds;
}

void Run(benchmark::State& state, const std::vector<std::string>& args) {
  double total = 0;
  int n = 0;
  for (auto _ : state) {
    const double s = TimeToFirstFrame(args);
    if (s < 0) {
      state.SkipWithError("the process showed no first frame");
      return;
    }
    state.SetIterationTime(s);
    total += s;
    ++n;
  }
  state.counters["firstFrameMs"] = n ? total * 1000.0 / n : 0;
}

void BM_FirstFrameEmptyWindow(benchmark::State& state) { Run(state, {Self(), "--empty-window"}); }
BENCHMARK(BM_FirstFrameEmptyWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FirstFrameGame(benchmark::State& state) {
  const char* game = std::getenv("KF_GAME");
  const std::string exe =
      game ? game : (std::filesystem::path(Self()).parent_path().parent_path() / "src" / "kestrel-fall").string();
  const std::string data = (std::filesystem::temp_directory_path() / ("kf-start-bench-" + std::to_string(getpid()))).string();
  Run(state, {exe, "--data-dir", data, "--frames", "2"});
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_FirstFrameGame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--empty-window") == 0) return EmptyWindow();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
