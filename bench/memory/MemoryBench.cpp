// Peak memory of whole processes, measured in one run: the game over the whole
// scripted ride (tests/play/loop_ride.script, 3000 frames, a fresh data folder),
// paced and --uncapped, against an empty SDL + OpenGL window, the least any
// SDL + GL program costs. The peak is the kernel's high-water mark of the
// child's resident set (wait4's ru_maxrss), so nothing the process maps at any
// moment escapes it: driver heaps, llvmpipe's code pages, our own heap.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" ALSOFT_DRIVERS=null taskset -c 0-11 build/bench/bench/bench_memory
//
// (build with `cmake --preset bench && cmake --build --preset bench`; the game is
// build/<preset>/src/kestrel-fall beside this benchmark, KF_GAME=PATH for another,
// KF_RIDE=FILE for another script.) Every case runs twice: with llvmpipe's own
// choice of rasteriser threads (one per core) and with LP_NUM_THREADS=2, our
// stand-in for a 2-core phone. The goal, peak under 150 MB over a full level capped
// or not, is read against the LP_NUM_THREADS=2 figures (peakRssMB of the rides):
// a phone has few cores, and llvmpipe's per-thread memory on a 12-core desktop
// says nothing about one. overEmptyMB is what the game adds to the empty window.
// Run to run the peaks vary by a few MB (the render scale follows the frame
// times), so compare runs made back to back. Learnt here: keeping the scene image
// at the largest render scale seen (drawing smaller scales into a corner of it)
// raised the 2-thread peak by ~5 MB, since a slow device spends most of the ride
// below full scale; the image is reallocated at each step for that reason.
//
// Where the peak is (2-thread ride, sampled from /proc/PID/smaps every 50 ms,
// and heaptrack for the mallocs): it is reached in the first second, while
// the level's first frames compile their shaders and the interface makes its
// pages, a few MB above the plateau the rest of the ride holds (a later rise
// is a new atlas page for a screen's text). Resident at the peak, ~170 MB:
// libLLVM's code 55 MB and other libraries' code ~28 MB (swrast_dri 8-10, the
// game 5, libstdc++/libc/SDL/sqlite ~1.5 each); the malloc heap and anonymous
// maps ~75 MB, of it: the interface's atlas pages in the driver ~14 MB at
// start (4 MB for each shared page), compiled shaders ~15 MB, the scene image
// with its depth 7 MB and the smoothing target 3 MB, the shadow map 4 MB,
// OpenAL's mixer voices 8.5 MB (256 voices whatever the context asks for;
// only dropping the effect sends shrinks them, by 0.8 MB), the driver's
// context and window ~8 MB, our objects and components ~5 MB, sounds ~2.5 MB
// (each clip once as ours, once in OpenAL); the window's shared image 3.5 MB.
// Learnt: a best-fit text used to rasterise every size its search tried into
// the atlas (a whole extra page over the ride); measuring from the font's
// metrics took the plateau from ~165 to ~160 MB. One-byte pages for text
// (a quarter of RGBA) were tried and raised the peak by 2-6 MB on llvmpipe:
// the extra texture format costs more code pages and shader variants in the
// driver than the smaller pages save. The allocator settings (TuneAllocator)
// changed nothing with the scale fixed (KF_RENDER_SCALE=1); with the adaptive
// scale they took the peak from 171.6 to 169.2 MB (mean of three each), as
// freed scene images no longer raise glibc's mapping threshold.
// Run with --empty-window, this program is the empty window itself.
#include <benchmark/benchmark.h>

#include "../EmptyWindow.h"

#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// A second of frames, so the swap chain and the rasteriser threads are all in use.
int EmptyWindow() { return kf::bench::RunEmptyWindow(60); }

std::filesystem::path Self() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

// Runs `args` to its end with LP_NUM_THREADS set to `threads` (unless 0) and returns
// the peak resident set in MB, or -1 when it could not run or failed.
double PeakRssMb(const std::vector<std::string>& args, int threads) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (threads > 0) setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    // The game's log would interleave with the table; it is not what is measured.
    if (std::FILE* devnull = std::fopen("/dev/null", "w")) {
      dup2(fileno(devnull), 1);
      dup2(fileno(devnull), 2);
    }
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

// The empty window's peak per thread setting, for the rides' overEmptyMB.
std::map<int, double>& EmptyPeaks() {
  static std::map<int, double> peaks;
  return peaks;
}

void Report(benchmark::State& state, double mb) {
  state.counters["peakRssMB"] = mb;
  const auto empty = EmptyPeaks().find(static_cast<int>(state.range(0)));
  if (empty != EmptyPeaks().end()) state.counters["overEmptyMB"] = mb - empty->second;
}

void BM_PeakEmptyWindow(benchmark::State& state) {
  double mb = -1;
  for (auto _ : state) mb = PeakRssMb({Self().string(), "--empty-window"}, static_cast<int>(state.range(0)));
  if (mb < 0) {
    state.SkipWithError("the empty window did not run");
    return;
  }
  EmptyPeaks()[static_cast<int>(state.range(0))] = mb;
  state.counters["peakRssMB"] = mb;
}

void Ride(benchmark::State& state, bool uncapped) {
  const char* game = std::getenv("KF_GAME");
  const char* ride = std::getenv("KF_RIDE");
  // build/<preset>/bench/bench_memory: the game and the sources are above it.
  const std::filesystem::path build = Self().parent_path().parent_path();
  const std::string exe = game ? game : (build / "src" / "kestrel-fall").string();
  const std::string script =
      ride ? ride : (build.parent_path().parent_path() / "tests" / "play" / "loop_ride.script").string();
  double mb = -1;
  for (auto _ : state) {
    // A fresh data folder each run: a first launch, the consent still to accept.
    const std::string data =
        (std::filesystem::temp_directory_path() / ("kf-memory-bench-" + std::to_string(getpid()))).string();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::vector<std::string> args = {exe, "--data-dir", data, "--window", "1280x720", "--frames", "3000", "--script", script};
    if (uncapped) args.push_back("--uncapped");
    mb = PeakRssMb(args, static_cast<int>(state.range(0)));
    std::filesystem::remove_all(data, ec);
  }
  if (mb < 0) {
    state.SkipWithError("the ride did not run to its end");
    return;
  }
  Report(state, mb);
}

void BM_PeakRide(benchmark::State& state) { Ride(state, false); }
void BM_PeakRideUncapped(benchmark::State& state) { Ride(state, true); }

// Arg: LP_NUM_THREADS for the process, 0 for llvmpipe's own choice. The empty
// window runs first so the rides can be set against it.
BENCHMARK(BM_PeakEmptyWindow)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakRide)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PeakRideUncapped)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--empty-window") == 0) return EmptyWindow();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
