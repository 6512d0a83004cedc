#pragma once
#include <string>

namespace kf {
// The assets folder: KF_ASSETS_DIR, else assets/ beside or above the executable,
// else the source tree's. Logged once when it is chosen.
std::string FindAssetsDir(const std::string& executablePath);
}  // namespace kf
