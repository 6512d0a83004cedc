/*
 * Holds material state, parses it from JSON and resolves references to materials and textures by
 * name. Properties live in name-keyed maps, while the ones with their own accessors are also, or
 * only, kept in plain fields that the setters update. The JSON reader goes through the same
 * setters, so authored and game-set values obey the same limits. A static initialiser registers
 * the "material" kind with AssetDatabase, and the field types at the end turn authored names into
 * references, using placeholders for missing assets.
 */
#include "platform/render/Material.h"

#include "platform/assets/JsonFile.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/render/JsonColor.h"
#include "platform/storage/Files.h"

namespace kf {
namespace {
std::uint32_t NextId() {
  static std::uint32_t next = 1;
  return next++;
}
}  // namespace

// Both constructors draw a new id, so no copy made through Clone shares a batching identity with
// its source.
Material::Material() : id_(NextId()) {}
Material::Material(ShaderKind s, const glm::vec4& c) : shader(s), color(c), id_(NextId()) {}

bool Material::HasProperty(const std::string& name) const {
  if (name == "_Fade" || name == "_Color") return true;
  // These count as present on lit and transparent materials even when never set; on other shaders
  // they must have been stored in a map.
  if (shader == ShaderKind::Lit || shader == ShaderKind::Transparent)
    if (name == "_Glossiness" || name == "_Outline" || name == "_OutlineColor" || name == "_RimColor") return true;
  return floats_.count(name) || colors_.count(name);
}

float Material::GetFloat(const std::string& name) const {
  if (name == "_Fade") return fade_;
  // Read from the field, not the map, so the default of 0.25 shows when unset and the clamped
  // value when set.
  if (name == "_Glossiness") return glossiness_;
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& name, float value) {
  // Fade lives only in its field and returns early, so it does not appear in floats().
  if (name == "_Fade") {
    fade_ = glm::clamp(value, 0.0f, 1.0f);
    return;
  }
  // The fields take the limited value while the map below keeps the raw one: setting "_Glossiness"
  // to 1.5 stores 1 in glossiness_ and 1.5 in floats_, and GetFloat returns 1.
  if (name == "_Glossiness") glossiness_ = glm::clamp(value, 0.0f, 1.0f);
  if (name == "_Outline") outline_ = glm::clamp(value, 0.0f, 1.0f);
  if (name == "_Cutaway") cutaway_ = value > 0.5f;
  floats_[name] = value;
}

glm::vec4 Material::GetColor(const std::string& name) const {
  if (name == "_Color") return color;
  if (name == "_RimColor") return rimColor_;
  auto it = colors_.find(name);
  return it == colors_.end() ? glm::vec4(0, 0, 0, 1) : it->second;
}

void Material::SetColor(const std::string& name, const glm::vec4& value) {
  if (name == "_Color") {
    color = value;
    return;
  }
  // The rim colour goes to both the field and the map, so HasProperty and colors() see it too.
  if (name == "_RimColor") rimColor_ = value;
  colors_[name] = value;
}

glm::vec4 Material::outlineColor() const {
  auto it = colors_.find("_OutlineColor");
  return it == colors_.end() ? glm::vec4(0.09f, 0.08f, 0.12f, 1) : it->second;
}

bool Material::blended() const {
  // The threshold sits just under 1, so a fade of 0.9995 still draws as opaque while 0.99 blends.
  return shader == ShaderKind::Transparent || shader == ShaderKind::Additive || fade_ < 0.999f;
}

std::shared_ptr<Material> Material::Clone() const {
  // The constructor gives the copy its own id. Every other member must be copied by hand, so a new
  // field has to be added here as well. The texture is shared, not duplicated.
  auto m = std::make_shared<Material>(shader, color);
  m->texture = texture;
  m->tiling = tiling;
  m->offset = offset;
  m->floats_ = floats_;
  m->colors_ = colors_;
  m->fade_ = fade_;
  m->glossiness_ = glossiness_;
  m->outline_ = outline_;
  m->rimColor_ = rimColor_;
  m->cutaway_ = cutaway_;
  m->placeholder_ = placeholder_;
  m->SetAssetName(assetName() + " (Instance)");
  return m;
}

ShaderKind Material::ParseShader(const std::string& s, bool& ok) {
  ok = true;
  std::string l;
  // The cast to unsigned char is needed because tolower is undefined for negative char values
  // other than EOF.
  for (char c : s) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (l == "lit" || l == "standard") return ShaderKind::Lit;
  if (l == "unlit") return ShaderKind::Unlit;
  if (l == "transparent") return ShaderKind::Transparent;
  if (l == "additive") return ShaderKind::Additive;
  if (l == "sky" || l == "skybox") return ShaderKind::Sky;
  // Unknown text still yields a usable shader; ok is what tells the caller it was a fallback.
  ok = false;
  return ShaderKind::Lit;
}

const char* Material::ShaderName(ShaderKind k) {
  switch (k) {
    case ShaderKind::Lit: return "lit";
    case ShaderKind::Unlit: return "unlit";
    case ShaderKind::Transparent: return "transparent";
    case ShaderKind::Additive: return "additive";
    case ShaderKind::Sky: return "sky";
  }
  return "lit";
}

std::shared_ptr<Material> Material::FromJsonText(const std::string& text, const std::string& name, std::string& error) {
  const auto parsed = ParseJson(text, "material \"" + name + "\"", error);
  if (!parsed) return nullptr;
  const Json& j = *parsed;
  auto m = std::make_shared<Material>();
  m->SetAssetName(name);
  auto bad = [&](const std::string& member, const std::string& what) {
    Log::Error("material \"", name, "\": \"", member, "\": ", what, " (ignored)");
  };
  // Each member is handled on its own, so a bad one is logged and the rest still apply.
  for (auto& [key, v] : j.items()) {
    if (key == "shader") {
      bool ok = v.is_string();
      if (ok) m->shader = ParseShader(v.get<std::string>(), ok);
      if (!ok) bad(key, "unknown shader (lit, unlit, transparent, additive, sky)");
    } else if (key == "color") {
      if (!ReadJsonColor(v, m->color)) bad(key, "expected [r,g,b(,a)] or \"#rrggbb\"");
    } else if (key == "texture") {
      if (v.is_null()) continue;
      if (!v.is_string()) {
        bad(key, "expected a texture name");
        continue;
      }
      const std::string tex = v.get<std::string>();
      m->texture = AssetDatabase::Load<Texture>(tex);
      if (!m->texture) {
        Log::Error("material \"", name, "\": texture \"", tex, "\" is missing; drawing the placeholder");
        m->texture = Texture::Placeholder();
      }
    } else if (key == "tiling" || key == "offset") {
      glm::vec4 t;
      // Borrows ReadJsonColor to check that both entries are numbers by padding them to four; t is
      // then discarded and the values are read from v again.
      if (!v.is_array() || v.size() != 2 || !ReadJsonColor(Json::array({v[0], v[1], 0, 0}), t)) {
        bad(key, "expected [x, y]");
        continue;
      }
      (key == "tiling" ? m->tiling : m->offset) = glm::vec2(v[0].get<float>(), v[1].get<float>());
    } else if (key == "floats") {
      if (!v.is_object()) {
        bad(key, "expected an object of numbers");
        continue;
      }
      for (auto& [p, f] : v.items()) {
        // SetFloat applies the usual clamping, so an authored "_Fade" of 1.5 becomes 1.
        if (f.is_number()) m->SetFloat(p, f.get<float>());
        else bad(key + "." + p, "expected a number");
      }
    } else if (key == "colors") {
      if (!v.is_object()) {
        bad(key, "expected an object of colours");
        continue;
      }
      for (auto& [p, c] : v.items()) {
        glm::vec4 col;
        if (ReadJsonColor(c, col)) m->SetColor(p, col);
        else bad(key + "." + p, "expected a colour");
      }
    } else if (key == "comment") {
    } else {
      bad(key, "unknown member");
    }
  }
  return m;
}

std::shared_ptr<Material> Material::Placeholder(const std::string& missingName) {
  auto m = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1, 0, 1, 1));
  m->texture = Texture::Placeholder();
  m->tiling = glm::vec2(4);
  m->placeholder_ = true;
  // Carrying the missing name lets a reference to this placeholder be written back out under the
  // name it was authored with.
  m->SetAssetName(missingName);
  return m;
}

std::shared_ptr<Material> Material::Default() {
  // Built once on first use; all callers share this instance and its id, so a change to it affects
  // every user.
  static std::shared_ptr<Material> m = [] {
    auto d = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.85f, 0.85f, 0.85f, 1));
    d->SetAssetName("Default");
    return d;
  }();
  return m;
}

std::shared_ptr<Material> Material::DefaultUnlit() {
  static std::shared_ptr<Material> m = [] {
    auto d = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1));
    d->SetAssetName("Default-Unlit");
    return d;
  }();
  return m;
}

std::shared_ptr<Material> Material::LoadOrPlaceholder(const std::string& name) {
  if (auto m = AssetDatabase::Load<Material>(name)) return m;
  // AssetDatabase has logged the name; the placeholder keeps it so it can be found.
  static std::map<std::string, std::shared_ptr<Material>> placeholders;
  // One placeholder is kept per name, so repeated misses share a material and an id. Load is still
  // tried first on each call, so a material that becomes loadable replaces it for later callers.
  auto& p = placeholders[name];
  if (!p) p = Placeholder(name);
  return p;
}

namespace {
// The constant exists for its initialiser, which registers the loader during static
// initialisation. The loader reports an unreadable file through error and an empty pointer.
const bool kMaterialKind = [] {
  AssetDatabase::RegisterKind("material", "materials", ".json",
                              [](const std::string& path, const std::string& name, std::string& error) {
                                auto text = Files::ReadAll(path);
                                if (!text) {
                                  error = "cannot read " + path;
                                  return std::shared_ptr<Asset>();
                                }
                                return std::static_pointer_cast<Asset>(Material::FromJsonText(*text, name, error));
                              });
  return true;
}();

// Builds the type-erased read, write and copy functions for an asset reference. Null clears the
// reference, a value that is not text is an error, and a name goes to Fallback, which supplies a
// placeholder rather than failing the read. Writing stores the asset's name, or null for an empty
// reference.
template <class T, class Fallback>
FieldType MakeLenientRef(Fallback fallback) {
  return FieldType{
      "asset",
      [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
        auto& r = *static_cast<AssetRef<T>*>(p);
        if (j.is_null()) {
          r = AssetRef<T>();
          return true;
        }
        if (!j.is_string()) {
          ctx.Error(f, std::string("expected a ") + T::kAssetKind + " name (text) or null");
          return false;
        }
        r = AssetRef<T>(Fallback{}(j.get<std::string>()));
        return true;
      },
      [](const void* p, Json& out) {
        auto& r = *static_cast<const AssetRef<T>*>(p);
        if (r) out = r->assetName();
        else out = nullptr;
      },
      [](void* d, const void* s) { *static_cast<AssetRef<T>*>(d) = *static_cast<const AssetRef<T>*>(s); }, nullptr};
}
struct MaterialFallback {
  std::shared_ptr<Material> operator()(const std::string& n) const { return Material::LoadOrPlaceholder(n); }
};
struct TextureFallback {
  std::shared_ptr<Texture> operator()(const std::string& n) const {
    // Unlike the material fallback, every missing texture name shares whatever
    // Texture::Placeholder returns.
    if (auto t = AssetDatabase::Load<Texture>(n)) return t;
    return Texture::Placeholder();
  }
};
}  // namespace

const FieldType& FieldTraits<AssetRef<Material>>::Get() {
  // A function-local static is built on first call, so it is ready even if another static
  // initialiser asks for it.
  static const FieldType t = MakeLenientRef<Material>(MaterialFallback{});
  return t;
}
const FieldType& FieldTraits<AssetRef<Texture>>::Get() {
  static const FieldType t = MakeLenientRef<Texture>(TextureFallback{});
  return t;
}

}  // namespace kf
