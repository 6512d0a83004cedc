// soundgen: writes the game's sound effects and music loops as WAV files.
//   soundgen OUTDIR        every sound into OUTDIR (made if missing)
//   soundgen --list        the names it writes, one a line
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Sounds.h"

int main(int argc, char** argv) {
  using namespace soundgen;
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: soundgen OUTDIR | --list\n");
    return 2;
  }
  auto all = EffectSounds();
  for (auto& m : MusicSounds()) all.push_back(m);
  if (std::strcmp(argv[1], "--list") == 0) {
    for (auto& s : all) std::printf("%s\n", s.name);
    return 0;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int failures = 0;
  for (auto& s : all) {
    Buffer b = s.make();
    // No sound may carry a DC offset: it wastes headroom and thumps on start and stop.
    OnePole dc;
    for (float& x : b) x = dc.High(x, 15.0f);
    const bool music = std::strncmp(s.name, "music_", 6) == 0;
    // Effects share one peak so no sound jumps out; music sits lower under them.
    Normalize(b, music ? 0.7f : 0.89f);
    if (!music) Declick(b);
    const std::string path = (dir / (std::string(s.name) + ".wav")).string();
    if (!WriteWav(path, b)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
