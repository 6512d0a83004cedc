/*
 * Loads pictures by name into the interface atlas and hands out shared sprites from one cache. On
 * a cache miss LoadSized calls LoadFile, which reads the settings and the image, and
 * MakeFromSurface places the pixels; a failure ends in the checked placeholder, so the caller
 * still has something to draw. Large files and pictures from FromPixelsReleasable carry a restore
 * callback, which Region() runs when the atlas no longer holds their pixels. The raster scale must
 * be set before the SVGs that should use it are loaded.
 */
#include "platform/ui/Sprite.h"

#include "platform/assets/JsonFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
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
// Built on first use, so it does not depend on the order in which other statics are set up.
Cache& C() {
  static Cache c;
  return c;
}

std::string SpriteFolder() { return AssetDatabase::Root() + "/ui/sprites/"; }

// Names come from authored data: keep them inside the sprite folder.
bool SafeName(const std::string& name) {
  // A slash further in is accepted, so a name may point into a subfolder; ".." is refused wherever
  // it stands.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos || name.find('\\') != std::string::npos)
    return false;
  return true;
}

// An image too large to share a page: a full-screen backdrop or poster,
// shown on one screen at a time.
bool NeedsOwnPage(int w, int h) {
  return w + UiAtlas::kWhite + 2 * UiAtlas::kPadding > UiAtlas::kPageSize || h + UiAtlas::kPadding > UiAtlas::kPageSize;
}

// Copies a surface's pixels as tight RGBA8 rows.
bool SurfacePixels(SDL_Surface* src, std::vector<std::uint8_t>& rgba, int& w, int& h) {
  // Accepts a null surface and reports false, so callers can pass on the result of a failed load
  // unchecked. The caller still owns src.
  SDL_Surface* s = src ? SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (!s) return false;
  w = s->w;
  h = s->h;
  rgba.resize(static_cast<std::size_t>(w) * h * 4);
  SDL_LockSurface(s);
  // Copies row by row because a surface's pitch may be larger than w * 4.
  for (int y = 0; y < h; ++y)
    std::memcpy(&rgba[static_cast<std::size_t>(y) * w * 4], static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                static_cast<std::size_t>(w) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return true;
}

// Reads an image file again at the size it was first rasterised for.
bool ReadAgain(const std::string& path, bool svg, int w, int h, std::vector<std::uint8_t>& rgba, int& outW, int& outH) {
  SDL_Surface* surf = nullptr;
  // An SVG is rasterised at the given size, even if the raster scale has changed since. Other
  // images come back at their own size, and w and h are not used.
  if (svg) {
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
      surf = IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
    }
  } else {
    surf = IMG_Load(path.c_str());
  }
  const bool ok = SurfacePixels(surf, rgba, outW, outH);
  if (surf) SDL_FreeSurface(surf);
  if (!ok) Log::Error("sprite file ", path, " could not be read again (", IMG_GetError(), "); it stays blank");
  return ok;
}

// Places a surface in the atlas and returns the sprite, or null when conversion or placement
// fails. The surface passed in stays the caller's to free. Without a path there is nothing to read
// again, so the pixels then go in by the ordinary Add.
std::shared_ptr<Sprite> MakeFromSurface(const std::string& name, SDL_Surface* src, glm::vec2 nominal,
                                        const std::string& path = {}, bool svg = false) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
  if (!s) return nullptr;
  auto sp = std::make_shared<Sprite>();
  sp->name = name;
  SDL_LockSurface(s);
  if (!path.empty() && NeedsOwnPage(s->w, s->h)) {
    // Held only while a screen shows it; read from the file again after.
    const int w = s->w, h = s->h;
    // Captures plain values and not the sprite, so the callback does not keep its own owner alive.
    sp->restore = [path, svg, w, h](std::vector<std::uint8_t>& rgba, int& outW, int& outH) {
      return ReadAgain(path, svg, w, h, rgba, outW, outH);
    };
    sp->region = UiAtlas::Get().AddReleasable(s->w, s->h, static_cast<const std::uint8_t*>(s->pixels), s->pitch);
  } else {
    sp->region = UiAtlas::Get().Add(s->w, s->h, static_cast<const std::uint8_t*>(s->pixels), s->pitch);
  }
  SDL_UnlockSurface(s);
  // The size is in nominal units, not pixels: 100x50 rasterised at scale 1.5 holds 150x75 pixels
  // and still reports 100x50. The fallback reads the surface, so this comes before it is freed.
  sp->size = nominal.x > 0 && nominal.y > 0 ? nominal : glm::vec2(s->w, s->h);
  SDL_FreeSurface(s);
  if (!sp->region.valid()) {
    Log::Error("sprite \"", name, "\" is too large for the interface atlas; drawing a placeholder");
    return nullptr;
  }
  return sp;
}

// Made once and shared by the sprites that fail. Its checks are 4 pixels wide: pixel (0,0) is
// magenta and (5,0) is white.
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

// Reads the optional settings beside the image. A missing or unreadable file gives zeros, and a
// zero size leaves the choice to the image itself.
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
    // Drops what was read before the error, so half of the settings are not applied.
    m = Meta{};
  }
  return m;
}

// Reads one sprite without touching the cache and returns null on failure, after logging. A PNG
// wins over an SVG of the same name.
std::shared_ptr<const Sprite> LoadFile(const std::string& name, glm::vec2 wanted) {
  if (!SafeName(name)) {
    Log::Error("sprite name \"", name, "\" is not a plain name inside ui/sprites; drawing a placeholder");
    return nullptr;
  }
  Meta meta = ReadMeta(name);
  // The caller's size comes first, then the settings file; if both are zero the image decides.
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
        // The first read moved the stream, and the sized read below needs it from the start.
        SDL_RWseek(rw, 0, RW_SEEK_SET);
      }
      float k = C().rasterScale;
      // Rounds up so the raster is not smaller than asked: 33 at scale 1.5 is 49.5 and becomes 50.
      // The floor of 1 covers an SVG whose own size could not be read.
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
  const bool fromSvg = !Files::Exists(png);
  auto sp = MakeFromSurface(name, surf, nominal, fromSvg ? svg : png, fromSvg);
  SDL_FreeSurface(surf);
  if (sp) {
    // Set here, while the sprite is still writable; the cache hands it out as const.
    sp->border = meta.border;
    sp->vector = fromSvg;
  }
  return sp;
}
}  // namespace

SpriteRef Sprites::Load(const std::string& name) { return LoadSized(name, glm::vec2(0)); }

SpriteRef Sprites::LoadSized(const std::string& name, glm::vec2 size) {
  Cache& c = C();
  // A size of 64 by 32 makes the key "icon@64x32", so one picture can be cached at several sizes.
  // Without a size the key is the bare name.
  std::string key = size.x > 0 ? name + "@" + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) : name;
  auto it = c.byKey.find(key);
  if (it != c.byKey.end()) return it->second;
  auto sp = LoadFile(name, size);  // logs why it failed
  // The placeholder is cached under the key too, so a missing file is searched for and logged once
  // and not on every request.
  if (!sp) sp = Placeholder();
  c.byKey[key] = sp;
  return sp;
}

// Expects tight RGBA rows of w * 4 bytes. The sprite replaces a cached one of the same name, and a
// later Load of that name finds it without looking for a file. On failure the cache entry is left
// as it was.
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

// Makes a sprite whose pixels can leave the atlas and be decoded again from a PNG kept in memory.
// If encoding fails it falls back to FromPixels, which needs no way to restore.
SpriteRef Sprites::FromPixelsReleasable(const std::string& name, int w, int h, const std::uint8_t* rgba) {
  if (w <= 0 || h <= 0 || !rgba) return Placeholder();
  // Kept as a PNG: a tenth of the pixels' size or less for a portrait.
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), w, h, 32, w * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  // Shared, so copies of the restore callback hold one buffer between them.
  auto png = std::make_shared<std::vector<std::uint8_t>>();
  if (surf) {
    // SDL has no growing memory stream: a PNG never exceeds the raw pixels by more than this.
    const std::size_t cap = static_cast<std::size_t>(w) * h * 4 + 4096;
    // For 256x256 this reserves 262144 + 4096 = 266240 bytes, cut down to the encoded length
    // below.
    png->resize(cap);
    SDL_RWops* rw = SDL_RWFromMem(png->data(), static_cast<int>(cap));
    const bool saved = rw && IMG_SavePNG_RW(surf, rw, 0) == 0;
    // The write position is the PNG's length, and it must be read before the stream is closed.
    const Sint64 size = rw ? SDL_RWtell(rw) : -1;
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(surf);
    if (saved && size > 0) {
      png->resize(static_cast<std::size_t>(size));
      png->shrink_to_fit();
    } else {
      // Empty marks the failure for the test below, as does a surface that was not created.
      png->clear();
    }
  }
  if (png->empty()) {
    Log::Error("sprite \"", name, "\" could not be kept as a picture to release (", IMG_GetError(), "); it stays in the atlas");
    return FromPixels(name, w, h, rgba);
  }
  auto sp = std::make_shared<Sprite>();
  sp->name = name;
  sp->size = {w, h};
  sp->restore = [png, name](std::vector<std::uint8_t>& out, int& outW, int& outH) {
    SDL_RWops* rw = SDL_RWFromConstMem(png->data(), static_cast<int>(png->size()));
    SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    const bool ok = SurfacePixels(s, out, outW, outH);
    if (s) SDL_FreeSurface(s);
    if (!ok) Log::Error("sprite \"", name, "\" could not be made again (", IMG_GetError(), "); it stays blank");
    return ok;
  };
  // The first placement uses the caller's pixels directly; the PNG is decoded only when they have
  // to be put back.
  sp->region = UiAtlas::Get().AddReleasable(w, h, rgba, w * 4);
  if (!sp->region.valid()) {
    Log::Error("sprite \"", name, "\" is too large for the interface atlas; drawing a placeholder");
    return Placeholder();
  }
  C().byKey[name] = sp;
  return std::shared_ptr<const Sprite>(sp);
}

// Gives the place to draw from, first putting released pixels back if needed. A sprite without a
// restore callback keeps its first region. The region can change between calls, so ask again for
// each draw and do not store it.
const AtlasRegion& Sprite::Region() const {
  if (!restore) return region;
  UiAtlas& atlas = UiAtlas::Get();
  if (!atlas.Current(region) && !restoreFailed_) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    AtlasRegion again;
    // A failed restore leaves this region invalid, and the lines below turn that into an empty
    // one.
    if (restore(rgba, w, h)) again = atlas.AddReleasable(w, h, rgba.data(), w * 4);
    // What cannot be made again draws from no page (plain colour) rather than from another picture's.
    region = again.valid() ? again : AtlasRegion{};
    restoreFailed_ = !again.valid();  // said once in the log, not every frame
  }
  // Runs on each call for a restorable sprite, also when its pixels were already in place.
  atlas.Use(region);
  return region;
}

SpriteRef Sprites::White() {
  Cache& c = C();
  if (!c.white) {
    // 256 bytes of 255 make 8x8 opaque white pixels.
    std::vector<std::uint8_t> px(8 * 8 * 4, 255);
    auto sp = std::make_shared<Sprite>();
    sp->name = "(white)";
    sp->region = UiAtlas::Get().Add(8, 8, px.data(), 8 * 4);
    // Sample the middle only, so filtering never reaches the padding.
    glm::vec2 mid = (sp->region.uvMin + sp->region.uvMax) * 0.5f;
    // Both corners meet in one point, so a quad of any size samples the same white spot.
    sp->region.uvMin = sp->region.uvMax = mid;
    sp->size = {8, 8};
    c.white = sp;
  }
  return c.white;
}

// Looks for the file without decoding it, so a broken image still counts as existing.
bool Sprites::Exists(const std::string& name) {
  return SafeName(name) && (Files::Exists(SpriteFolder() + name + ".png") || Files::Exists(SpriteFolder() + name + ".svg"));
}

// A scale of zero or less becomes 1. It is read when an SVG is loaded, so sprites already cached
// keep their pixels.
void Sprites::SetRasterScale(float scale) { C().rasterScale = scale > 0 ? scale : 1.0f; }
float Sprites::rasterScale() { return C().rasterScale; }

// Forgets the cached sprites, the white one and the placeholder, which are made again on demand.
// Sprites held elsewhere live on through their shared pointers. The raster scale is a setting and
// not cached data, so it is carried over.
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
        // Null is a valid value meaning no picture, which differs from a name that cannot be
        // found.
        if (json_access::IsNull(j)) {
          r = SpriteRef();
          return true;
        }
        std::string name;
        // A value that is not a string fails the read and leaves the old sprite in place.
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
        // Stores the name alone, which is what the reader above passes to Load.
        auto& r = *static_cast<const SpriteRef*>(p);
        if (r) json_access::SetString(out, r->name);
        else json_access::SetNull(out);
      },
      [](void* d, const void* s) { *static_cast<SpriteRef*>(d) = *static_cast<const SpriteRef*>(s); }, nullptr};
  return t;
}

}  // namespace kf
