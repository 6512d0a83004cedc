/*
 * Locates the assets folder by looking for build.json, first where KF_ASSETS_DIR points, then in
 * places relative to the executable.
 */
#include "platform/assets/AssetPaths.h"

#include <cstdlib>
#include <filesystem>

#include "platform/log/Log.h"

namespace kf {

std::string FindAssetsDir(const std::string& executablePath) {
  namespace fs = std::filesystem;
  auto good = [](const fs::path& p) {
    std::error_code ec;
    // The error code overload makes an unreadable path count as not found instead of throwing.
    return fs::exists(p / "build.json", ec);
  };
  if (const char* env = std::getenv("KF_ASSETS_DIR"); env && *env) {
    if (good(env)) return env;
    Log::Warning("KF_ASSETS_DIR=", env, " holds no build.json; looking elsewhere");
  }
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
  fs::path dir = exe.parent_path();
  // The first match wins, so a folder beside the executable beats those further up.
  for (const fs::path& c : {dir / "assets", dir / ".." / "share" / "kestrel-fall" / "assets", dir / ".." / "assets",
                            dir / ".." / ".." / "assets", dir / ".." / ".." / ".." / "assets"})
    if (good(c)) return fs::weakly_canonical(c, ec).string();
  // The last resort is a path fixed at build time, returned without checking for build.json.
  return KF_SOURCE_ASSETS_DIR;
}

}  // namespace kf
