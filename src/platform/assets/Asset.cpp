/*
 * Finds, loads and caches assets by kind and name, and builds configuration objects from JSON.
 * Each kind supplies a folder, extensions and a loader; its folder is indexed at the first lookup
 * that needs it. Load goes from cache to remembered failures to file index, then checks for cycles
 * and runs the loader, which may call Load again for nested assets. All of this shares one state
 * object, without locking. Configuration files go through LoadConfig, which asks ConfigRegistry
 * for an object of the named type and fills its described fields.
 */
#include "platform/assets/Asset.h"

#include "platform/assets/JsonFile.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {

bool ReadFieldsOf(void* obj, void (*describe)(void*, FieldVisitor&), const Json& j, ReadContext& ctx,
                  const std::set<std::string>& skip);

namespace {
struct Kind {
  std::string folder;
  // Empty accepts every file. Index wraps both the list and the file's extension in ';' so that
  // only whole entries match: ".gl" is not found in ".gltf;.glb".
  std::string extension;
  AssetDatabase::Loader loader;
  bool indexed = false;
  std::map<std::string, std::string> files;  // name -> path
};
struct DbState {
  std::string root = KF_SOURCE_ASSETS_DIR;
  std::map<std::string, Kind> kinds;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> cache;
  // Keys whose load failed. Load returns null for them at once, so a missing asset is logged once
  // rather than at every request, until Put or Reset clears the entry.
  std::set<std::pair<std::string, std::string>> failed;
  // The loads in progress, outermost first: an asset that includes itself
  // (directly or through others) must be refused, not recursed into.
  std::vector<std::pair<std::string, std::string>> loading;
};
DbState& Db() {
  static DbState s;
  return s;
}

void Index(Kind& k, const std::string& kindName) {
  if (k.indexed) return;
  // Set before the scan, so a missing folder is not looked for again until Reset or a new
  // RegisterKind.
  k.indexed = true;
  k.files.clear();
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(Db().root) / k.folder;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    // A kind may read several extensions, listed with ';' (".gltf;.glb;.json").
    if (!k.extension.empty() &&
        (";" + k.extension + ";").find(";" + it->path().extension().string() + ";") == std::string::npos)
      continue;
    // Subfolders play no part in the name: "a/crate.json" and "b/crate.json" are both "crate" and
    // clash.
    const std::string name = it->path().stem().string();
    // On a clash emplace keeps the file met first, and directory iteration has no guaranteed
    // order, so names must be unique.
    auto [pos, inserted] = k.files.emplace(name, it->path().string());
    if (!inserted) Log::Error("two ", kindName, " assets are named \"", name, "\": ", pos->second, " and ", it->path().string());
  }
}

struct ConfigFactories {
  std::map<std::string, ConfigRegistry::Factory> map;
};
// Local static for the same reason as Db(): KF_REGISTER_CONFIG calls it from static initializers
// in other source files.
ConfigFactories& Configs() {
  static ConfigFactories c;
  return c;
}

std::shared_ptr<Asset> LoadConfig(const std::string& path, const std::string& name, std::string& error) {
  const auto parsed = ReadJsonFile(path, error);
  if (!parsed) return nullptr;
  const Json& j = *parsed;
  if (!j.contains("type") || !j["type"].is_string()) {
    error = path + ": no \"type\" member naming the configuration class";
    return nullptr;
  }
  const std::string type = j["type"].get<std::string>();
  auto obj = ConfigRegistry::Create(type);
  if (!obj) {
    error = path + ": unknown configuration type \"" + type + "\"";
    return nullptr;
  }
  ReadContext ctx;
  ctx.where = path;
  // "type" is skipped because it chose the class above and is not one of the object's own fields.
  ReadFieldsOf(
      obj.get(), [](void* p, FieldVisitor& v) { static_cast<Asset*>(p)->Describe(v); }, j, ctx, {"type"});
  if (!ctx.errors.empty()) {
    error = ctx.errors.front();
    // Joins at most five errors, the first included, to keep the log line readable.
    for (std::size_t i = 1; i < ctx.errors.size() && i < 5; ++i) error += "; " + ctx.errors[i];
    return nullptr;
  }
  return obj;
}

// The initializer exists for its side effect: both kinds are registered before main starts, or
// lookups of them would find no loader.
const bool kConfigKind = [] {
  AssetDatabase::RegisterKind("config", "config", ".json", &LoadConfig);
  // Configuration records packaged as resources (the "Boosters" folder), read the same way.
  AssetDatabase::RegisterKind(ResourceAsset::kAssetKind, "resources", ".json", &LoadConfig);
  return true;
}();
}  // namespace

bool ReadObjectFields(Asset& a, const Json& j, ReadContext& ctx, const std::vector<std::string>& skipMembers) {
  std::set<std::string> skip(skipMembers.begin(), skipMembers.end());
  return ReadFieldsOf(
      &a, [](void* p, FieldVisitor& v) { static_cast<Asset*>(p)->Describe(v); }, j, ctx, skip);
}

bool ReadAssetName(const Json& j, ReadContext& ctx, const std::string& field, std::string& name) {
  if (!j.is_string()) {
    ctx.Error(field, "expected an asset name (text) or null");
    return false;
  }
  name = j.get<std::string>();
  return true;
}

void AssetDatabase::RegisterKind(const std::string& kind, const std::string& folder, const std::string& extension,
                                 Loader loader) {
  Kind& k = Db().kinds[kind];
  k.folder = folder;
  k.extension = extension;
  k.loader = std::move(loader);
  // Registering a kind again replaces its folder and loader, so the old index must be rebuilt.
  // Assets already cached stay.
  k.indexed = false;
}

std::shared_ptr<Asset> AssetDatabase::Load(const std::string& kind, const std::string& name) {
  auto& db = Db();
  const auto key = std::make_pair(kind, name);
  // The cache comes first, so assets added by Put are found even when their kind has no loader or
  // file.
  if (auto it = db.cache.find(key); it != db.cache.end()) return it->second;
  if (db.failed.count(key)) return nullptr;
  auto kit = db.kinds.find(kind);
  if (kit == db.kinds.end()) {
    Log::Error("no loader for assets of kind \"", kind, "\" (asking for \"", name, "\")");
    db.failed.insert(key);
    return nullptr;
  }
  Index(kit->second, kind);
  auto fit = kit->second.files.find(name);
  if (fit == kit->second.files.end()) {
    Log::Error("missing ", kind, " asset \"", name, "\" (looked in ",
               (std::filesystem::path(db.root) / kit->second.folder).string(), ")");
    db.failed.insert(key);
    return nullptr;
  }
  if (std::string chain = RefusedChain(kind, name); !chain.empty()) {
    // Not marked failed: the outer load fails with this and a later, fixed
    // load of the same name may still succeed.
    Log::Error("refusing to load ", kind, " \"", name, "\": it includes itself or nests too deep: ", chain);
    return nullptr;
  }
  std::string error;
  std::shared_ptr<Asset> a;
  // Pushed only after RefusedChain has passed, because that check would otherwise find this very
  // load and report a cycle.
  db.loading.push_back(key);
  // Turning a standard exception into an error text lets the pop below run; a key left on the
  // stack would make later loads of that name look like cycles.
  try {
    a = kit->second.loader(fit->second, name, error);
  } catch (const std::exception& e) {
    error = fit->second + ": " + e.what();
  }
  db.loading.pop_back();
  if (!a) {
    Log::Error("broken ", kind, " asset \"", name, "\": ", error.empty() ? "could not be read" : error);
    db.failed.insert(key);
    return nullptr;
  }
  a->SetAssetName(name);
  // Cached only once the loader has finished, so a nested request for the same name meets the
  // cycle check and not a half-built asset.
  db.cache[key] = a;
  return a;
}

// With A and B in progress, asking for A again gives "A → B → A". Without a cycle, a load is
// refused once 24 others are in progress, and the whole chain is returned.
std::string AssetDatabase::RefusedChain(const std::string& kind, const std::string& name) {
  const auto& loading = Db().loading;
  auto chainFrom = [&](std::size_t from) {
    std::string c;
    for (std::size_t i = from; i < loading.size(); ++i) c += loading[i].second + " \u2192 ";
    return c + name;
  };
  // Templates and rigs nest each other by name alone: one name, one node.
  auto sameNode = [&](const std::pair<std::string, std::string>& k) {
    // A config and a template may share a name without forming a cycle, but a template and a rig
    // of one name count as the same node.
    if (k.second != name) return false;
    auto nests = [](const std::string& x) { return x == "template" || x == "rig"; };
    return k.first == kind || (nests(k.first) && nests(kind));
  };
  for (std::size_t i = 0; i < loading.size(); ++i)
    if (sameNode(loading[i])) return chainFrom(i);
  if (static_cast<int>(loading.size()) >= kMaxLoadDepth) return chainFrom(0);
  return "";
}

std::vector<std::string> AssetDatabase::Names(const std::string& kind) {
  // The set merges indexed files with cached assets, so one that is both appears once, and the
  // result comes out sorted.
  std::set<std::string> names;
  auto kit = Db().kinds.find(kind);
  if (kit != Db().kinds.end()) {
    Index(kit->second, kind);
    for (auto& [n, p] : kit->second.files) names.insert(n);
  }
  for (auto& [key, a] : Db().cache)
    if (key.first == kind) names.insert(key.second);
  return {names.begin(), names.end()};
}

// Does not load anything: an indexed file counts as existing even if its contents turn out to be
// broken.
bool AssetDatabase::Exists(const std::string& kind, const std::string& name) {
  if (Db().cache.count({kind, name})) return true;
  auto kit = Db().kinds.find(kind);
  if (kit == Db().kinds.end()) return false;
  Index(kit->second, kind);
  return kit->second.files.count(name) != 0;
}

std::string AssetDatabase::PathOf(const std::string& kind, const std::string& name) {
  auto kit = Db().kinds.find(kind);
  if (kit == Db().kinds.end()) return "";
  Index(kit->second, kind);
  auto it = kit->second.files.find(name);
  return it == kit->second.files.end() ? "" : it->second;
}

// Replaces what was cached under the key. Holders of the earlier asset keep it alive through their
// shared pointers.
void AssetDatabase::Put(const std::string& kind, const std::string& name, std::shared_ptr<Asset> a) {
  if (a) a->SetAssetName(name);
  Db().cache[{kind, name}] = std::move(a);
  Db().failed.erase({kind, name});
}

void AssetDatabase::SetRoot(const std::string& dir) {
  Db().root = dir;
  // Cached assets and indexed paths belong to the old root, so both must go.
  Reset();
}

const std::string& AssetDatabase::Root() { return Db().root; }

void AssetDatabase::Reset() {
  Db().cache.clear();
  Db().failed.clear();
  // Registrations survive; only the file lists are rebuilt at the next lookup. Assets added by Put
  // are forgotten with the rest of the cache.
  for (auto& [n, k] : Db().kinds) k.indexed = false;
}

void AssetDatabase::LogWrongType(const std::string& kind, const std::string& name) {
  Log::Error(kind, " asset \"", name, "\" is not of the type the field expects");
}

bool ConfigRegistry::Register(const std::string& type, Factory f) {
  // A later registration of the same type replaces the earlier one.
  Configs().map[type] = f;
  return true;
}

std::shared_ptr<ConfigAsset> ConfigRegistry::Create(const std::string& type) {
  auto it = Configs().map.find(type);
  // LoadConfig reports this null as an unknown configuration type.
  return it == Configs().map.end() ? nullptr : it->second();
}

}  // namespace kf
