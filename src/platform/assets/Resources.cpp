/*
 * Turns resource names into paths under the asset root's resources folder and hands back file text
 * or sorted file stems. The three entry points check their argument with SafeName before building
 * a path, and log a refused or missing name. Callers then see nullopt or an empty list, so an
 * empty list can also mean an empty folder.
 */
#include "platform/assets/Resources.h"

#include <algorithm>
#include <filesystem>

#include "platform/assets/Asset.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {
namespace fs = std::filesystem;

namespace {
// Resource names never leave the resources folder.
bool SafeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
  // Whole path parts are compared: "a/../b" is refused, "a..b" passes.
  for (auto& part : fs::path(name))
    if (part == "..") return false;
  return true;
}
}  // namespace

std::optional<std::string> Resources::LoadText(const std::string& name) {
  if (!SafeName(name)) {
    Log::Error("bad resource name \"", name, "\"");
    return std::nullopt;
  }
  const fs::path base = fs::path(AssetDatabase::Root()) / "resources";
  // The order settles ties: "Foo" takes Foo.json before Foo.txt. The empty extension lets a name
  // that carries its own, such as "Foo.csv", match.
  for (const char* ext : {".json", ".txt", ""}) {
    fs::path p = base / (name + ext);
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return Files::ReadAll(p.string());
  }
  Log::Error("missing resource \"", name, "\"");
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> Resources::LoadAllText(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!SafeName(folder)) {
    Log::Error("bad resource folder \"", folder, "\"");
    return out;
  }
  const fs::path dir = fs::path(AssetDatabase::Root()) / "resources" / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Log::Error("missing resource folder \"", folder, "\"");
    return out;
  }
  for (auto& e : fs::directory_iterator(dir, ec)) {
    if (!e.is_regular_file()) continue;
    // An unreadable file is left out. Stems drop the extension, so a.json and a.txt both appear as
    // "a".
    if (auto t = Files::ReadAll(e.path().string())) out.emplace_back(e.path().stem().string(), *t);
  }
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> Resources::Names(const std::string& folder) {
  std::vector<std::string> out;
  if (!SafeName(folder)) {
    Log::Error("bad resource folder \"", folder, "\"");
    return out;
  }
  const fs::path dir = fs::path(AssetDatabase::Root()) / "resources" / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Log::Error("missing resource folder \"", folder, "\"");
    return out;
  }
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace kf
