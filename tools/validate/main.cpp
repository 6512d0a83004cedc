// validate_assets ASSETS_DIR: exits 1 and lists every problem, as file:line: what
// is wrong, when the level flow's authored data breaks one of its rules.
#include <cstdio>

#include "AssetValidator.h"
#include "platform/log/Log.h"
#include "platform/engine/Engine.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: validate_assets ASSETS_DIR\n");
    return 2;
  }
  kf::Log::SetPrintLevel(kf::LogLevel::Error);
  kf::Engine engine;  // templates instantiate prototypes through the engine's scenes
  const auto problems = kf::ValidateAssets(argv[1]);
  for (auto& p : problems) std::printf("%s\n", p.c_str());
  std::printf("%zu problem(s) in %s\n", problems.size(), argv[1]);
  return problems.empty() ? 0 : 1;
}
