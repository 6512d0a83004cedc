#pragma once
// Authored assets loaded by name: templates, configuration records, materials,
// models, sounds... Each kind has a folder under assets/ and a loader; names are
// file stems, unique within a kind.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Fields.h"

namespace kf {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& assetName() const { return assetName_; }
  void SetAssetName(std::string n) { assetName_ = std::move(n); }
  // Configuration assets describe their fields like components do.
  virtual void Describe(FieldVisitor&) {}

 private:
  std::string assetName_;
};

class AssetDatabase {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& path, const std::string& name,
                                                      std::string& error)>;
  // kind: "template", "config", "material"...; folder relative to the assets root;
  // extension ".json", or several separated by ';' (".gltf;.glb").
  static void RegisterKind(const std::string& kind, const std::string& folder, const std::string& extension,
                           Loader loader);
  // Loaded once and cached; null (logged with the name) when missing or broken.
  static std::shared_ptr<Asset> Load(const std::string& kind, const std::string& name);
  template <class T>
  static std::shared_ptr<T> Load(const std::string& name) {
    auto a = Load(T::kAssetKind, name);
    auto t = std::dynamic_pointer_cast<T>(a);
    if (a && !t) LogWrongType(T::kAssetKind, name);
    return t;
  }
  // The names of every asset of a kind, sorted.
  static std::vector<std::string> Names(const std::string& kind);
  static bool Exists(const std::string& kind, const std::string& name);
  // While assets load each other (a template nesting another, a field naming a
  // template), the chain of names being loaded. Returns "A → B → A" when
  // loading `name` now would close a cycle, or the chain when it would pass
  // kMaxLoadDepth; empty when the load may go ahead.
  static constexpr int kMaxLoadDepth = 24;
  static std::string RefusedChain(const std::string& kind, const std::string& name);
  // The file an asset comes from, or empty.
  static std::string PathOf(const std::string& kind, const std::string& name);
  // Adds an asset made in code (tests, generated content).
  static void Put(const std::string& kind, const std::string& name, std::shared_ptr<Asset> a);

  static void SetRoot(const std::string& dir);
  static const std::string& Root();
  // Forgets loaded assets and the file index (tests that change files).
  static void Reset();

 private:
  static void LogWrongType(const std::string& kind, const std::string& name);
};

// A reference to another asset by name, resolved when the field is read.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::shared_ptr<T> a) : asset_(std::move(a)) {}
  T* get() const { return asset_.get(); }
  T* operator->() const { return asset_.get(); }
  T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::shared_ptr<T>& shared() const { return asset_; }
  bool operator==(const AssetRef& o) const { return asset_ == o.asset_; }

 private:
  std::shared_ptr<T> asset_;
};

bool ReadAssetName(const Json& j, ReadContext& ctx, const std::string& field, std::string& name);

template <class T>
struct FieldTraits<AssetRef<T>> {
  static const FieldType& Get() {
    static const FieldType t{
        "asset",
        [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
          auto& r = *static_cast<AssetRef<T>*>(p);
          if (json_access::IsNull(j)) {
            r = AssetRef<T>();
            return true;
          }
          std::string name;
          if (!ReadAssetName(j, ctx, f, name)) return false;
          auto a = AssetDatabase::Load<T>(name);
          if (!a) {
            ctx.Error(f, "no " + std::string(T::kAssetKind) + " asset named \"" + name + "\"");
            return false;
          }
          r = AssetRef<T>(a);
          return true;
        },
        [](const void* p, Json& out) {
          auto& r = *static_cast<const AssetRef<T>*>(p);
          if (r) json_access::SetString(out, r->assetName());
          else json_access::SetNull(out);
        },
        [](void* d, const void* s) { *static_cast<AssetRef<T>*>(d) = *static_cast<const AssetRef<T>*>(s); },
        nullptr};
    return t;
  }
};

// Configuration records (the game's tuning assets): JSON files under
// assets/config/ with a "type" member naming a registered class.
class ConfigAsset : public Asset {
 public:
  static constexpr const char* kAssetKind = "config";
};

// Configuration records kept as packaged resources (assets/resources/, found by
// file stem however deep): the same JSON form and registry as ConfigAsset; a
// class derives from this one to be looked up there.
class ResourceAsset : public ConfigAsset {
 public:
  static constexpr const char* kAssetKind = "resource";
};

class ConfigRegistry {
 public:
  using Factory = std::shared_ptr<ConfigAsset> (*)();
  static bool Register(const std::string& type, Factory f);
  static std::shared_ptr<ConfigAsset> Create(const std::string& type);
};

#define KF_REGISTER_CONFIG(T)                                                            \
  static const bool kf_config_registered_##T = ::kf::ConfigRegistry::Register(           \
      #T, []() -> std::shared_ptr<::kf::ConfigAsset> { return std::make_shared<T>(); })

// Reads fields into any described object from JSON text; errors are collected.
bool ReadObjectFields(Asset& a, const Json& j, ReadContext& ctx, const std::vector<std::string>& skipMembers);

}  // namespace kf
