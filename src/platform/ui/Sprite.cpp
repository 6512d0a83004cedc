#include "platform/ui/Sprite.h"

#include "platform/assets/JsonFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {

namespace {
struct Cache {
  std::map<std::string, std::shared_ptr<const Sprite>> byKey;
  std::shared_ptr<const Sprite> white;
  std::shared_ptr<const Sprite> placeholder;
  float rasterScale = 1.0f;
};
Cache& C() {
  static Cache c;
  return c;
}

std::string SpriteFolder() { return AssetDatabase::Root() + "/ui/sprites/"; }

// Names come from authored data: keep them inside the sprite folder.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos || name.find('\\') != std::string::npos)
    return false;
  return true;
}

std::shared_ptr<Sprite> MakeFromSurface(const std::string& name, SDL_Surface* src, glm::vec2 nominal) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
  if (!s) return nullptr;
  auto sp = std::make_shared<Sprite>();
  sp->name = name;
  SDL_LockSurface(s);
  sp->region = UiAtlas::Get().Add(s->w, s->h, static_cast<const std::uint8_t*>(s->pixels), s->pitch);
  SDL_UnlockSurface(s);
  sp->size = nominal.x > 0 && nominal.y > 0 ? nominal : glm::vec2(s->w, s->h);
  SDL_FreeSurface(s);
  if (!sp->region.valid()) {
    Log::Error("sprite \"", name, "\" is too large for the interface atlas; drawing a placeholder");
    return nullptr;
  }
  return sp;
}

std::shared_ptr<const Sprite> Placeholder() {
  Cache& c = C();
  if (!c.placeholder) {
    // Magenta and white checks: plainly a missing picture, never mistaken for art.
    const int n = 16;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        bool m = ((x / 4) + (y / 4)) % 2 == 0;
        std::uint8_t* p = &px[(y * n + x) * 4];
        p[0] = 255, p[1] = m ? 0 : 255, p[2] = m ? 255 : 255, p[3] = 255;
      }
    auto sp = std::make_shared<Sprite>();
    sp->name = "(missing)";
    sp->region = UiAtlas::Get().Add(n, n, px.data(), n * 4);
    sp->size = {n, n};
    sp->placeholder = true;
    c.placeholder = sp;
  }
  return c.placeholder;
}

struct Meta {
  glm::vec2 size{0};
  glm::vec4 border{0};
};

Meta ReadMeta(const std::string& name) {
  Meta m;
  std::string path = SpriteFolder() + name + ".json";
  if (!Files::Exists(path)) return m;
  std::string error;
  const auto parsed = ReadJsonFile(path, error);
  if (!parsed) {
    Log::Error(error, "; using the image's own size");
    return m;
  }
  try {
    const Json& j = *parsed;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "size" && it->is_array() && it->size() == 2) m.size = {(*it)[0].get<float>(), (*it)[1].get<float>()};
      else if (it.key() == "border" && it->is_array() && it->size() == 4)
        m.border = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
      else Log::Error(path, ": unknown member \"", it.key(), "\" (expected size, border)");
    }
  } catch (const std::exception& e) {
    Log::Error(path, ": broken sprite settings (", e.what(), "); using the image's own size");
    m = Meta{};
  }
  return m;
}

std::shared_ptr<const Sprite> LoadFile(const std::string& name, glm::vec2 wanted) {
  if (!SafeName(name)) {
    Log::Error("sprite name \"", name, "\" is not a plain name inside ui/sprites; drawing a placeholder");
    return nullptr;
  }
  Meta meta = ReadMeta(name);
  glm::vec2 nominal = wanted.x > 0 ? wanted : meta.size;
  std::string png = SpriteFolder() + name + ".png", svg = SpriteFolder() + name + ".svg";
  SDL_Surface* surf = nullptr;
  if (Files::Exists(png)) {
    surf = IMG_Load(png.c_str());
  } else if (Files::Exists(svg)) {
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    if (rw) {
      if (nominal.x <= 0) {
        // The file's own size is the nominal size when nothing says otherwise.
        if (SDL_Surface* natural = IMG_LoadSVG_RW(rw)) {
          nominal = {natural->w, natural->h};
          SDL_FreeSurface(natural);
        }
        SDL_RWseek(rw, 0, RW_SEEK_SET);
      }
      float k = C().rasterScale;
      int w = std::max(1, static_cast<int>(std::ceil(nominal.x * k)));
      int h = std::max(1, static_cast<int>(std::ceil(nominal.y * k)));
      surf = IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
    }
  } else {
    Log::Error("sprite \"", name, "\" not found in ui/sprites (.png or .svg); drawing a placeholder");
    return nullptr;
  }
  if (!surf) {
    Log::Error("sprite \"", name, "\" could not be read (", IMG_GetError(), "); drawing a placeholder");
    return nullptr;
  }
  auto sp = MakeFromSurface(name, surf, nominal);
  SDL_FreeSurface(surf);
  if (sp) {
    sp->border = meta.border;
    sp->vector = !Files::Exists(png);
  }
  return sp;
}
}  // namespace

SpriteRef Sprites::Load(const std::string& name) { return LoadSized(name, glm::vec2(0)); }

SpriteRef Sprites::LoadSized(const std::string& name, glm::vec2 size) {
  Cache& c = C();
  std::string key = size.x > 0 ? name + "@" + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) : name;
  auto it = c.byKey.find(key);
  if (it != c.byKey.end()) return it->second;
  auto sp = LoadFile(name, size);  // logs why it failed
  if (!sp) sp = Placeholder();
  c.byKey[key] = sp;
  return sp;
}

SpriteRef Sprites::FromPixels(const std::string& name, int w, int h, const std::uint8_t* rgba) {
  auto sp = std::make_shared<Sprite>();
  sp->name = name;
  sp->region = UiAtlas::Get().Add(w, h, rgba, w * 4);
  sp->size = {w, h};
  if (!sp->region.valid()) {
    Log::Error("sprite \"", name, "\" is too large for the interface atlas; drawing a placeholder");
    return Placeholder();
  }
  C().byKey[name] = sp;
  return std::shared_ptr<const Sprite>(sp);
}

SpriteRef Sprites::White() {
  Cache& c = C();
  if (!c.white) {
    std::vector<std::uint8_t> px(8 * 8 * 4, 255);
    auto sp = std::make_shared<Sprite>();
    sp->name = "(white)";
    sp->region = UiAtlas::Get().Add(8, 8, px.data(), 8 * 4);
    // Sample the middle only, so filtering never reaches the padding.
    glm::vec2 mid = (sp->region.uvMin + sp->region.uvMax) * 0.5f;
    sp->region.uvMin = sp->region.uvMax = mid;
    sp->size = {8, 8};
    c.white = sp;
  }
  return c.white;
}

bool Sprites::Exists(const std::string& name) {
  return SafeName(name) && (Files::Exists(SpriteFolder() + name + ".png") || Files::Exists(SpriteFolder() + name + ".svg"));
}

void Sprites::SetRasterScale(float scale) { C().rasterScale = scale > 0 ? scale : 1.0f; }
float Sprites::rasterScale() { return C().rasterScale; }

void Sprites::Reset() {
  Cache& c = C();
  float k = c.rasterScale;
  c = Cache{};
  c.rasterScale = k;
}

const FieldType& FieldTraits<SpriteRef>::Get() {
  static const FieldType t{
      "sprite",
      [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
        auto& r = *static_cast<SpriteRef*>(p);
        if (json_access::IsNull(j)) {
          r = SpriteRef();
          return true;
        }
        std::string name;
        if (!json_access::GetString(j, name)) {
          ctx.Error(f, "expected a sprite name");
          return false;
        }
        // A missing picture must not take the whole screen down: Load logs it
        // by name and hands back the placeholder.
        r = Sprites::Load(name);
        return true;
      },
      [](const void* p, Json& out) {
        auto& r = *static_cast<const SpriteRef*>(p);
        if (r) json_access::SetString(out, r->name);
        else json_access::SetNull(out);
      },
      [](void* d, const void* s) { *static_cast<SpriteRef*>(d) = *static_cast<const SpriteRef*>(s); }, nullptr};
  return t;
}

}  // namespace kf
