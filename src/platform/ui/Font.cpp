/*
 * Loads font assets and turns code points into glyphs in the interface atlas, with kerning and
 * line metrics. Fonts maps a name to a FontAsset and an asset plus pixel size to a FontFace,
 * caching both. Faces of one file share a single open TTF_Font, so a face has to set its size
 * through UseSize before asking the font for anything that depends on it. Failures do not stop
 * text: a bad asset becomes DejaVu Sans, and a file that cannot be opened gives hollow boxes with
 * made-up metrics. Everything is kept in static maps until Fonts::Reset.
 */
#include "platform/ui/Font.h"

#include "platform/assets/JsonFile.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include <map>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/JsonRecords.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {

namespace {
constexpr const char* kSystemDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr std::uint32_t kReplacement = 0xFFFD;

// The static makes the start attempt run once, so a failure is logged once and later calls get the
// same answer.
bool TtfReady() {
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log::Error("SDL_ttf failed to start: ", TTF_GetError(), "; text draws as boxes");
    return false;
  }();
  return ok;
}

// Faces are keyed by file path and size, so two assets naming the same file share them. The
// pointers in byAsset are borrowed from faces.
struct Cache {
  std::map<std::string, std::shared_ptr<const FontAsset>> assets;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
  // Resolving a file touches the disk: each (asset, size) is looked up once.
  // Keyed by address and checked by file and style, so a new asset that
  // happens to reuse a freed address never gets another font's faces.
  struct Resolved {
    std::string file;
    FontStyle style;
    std::unordered_map<int, FontFace*> sizes;
  };
  std::unordered_map<const FontAsset*, Resolved> byAsset;
};
Cache& C() {
  static Cache c;
  return c;
}

// Names are joined to a folder path, so an empty name, a leading slash, a backslash and ".."
// anywhere are refused. A subfolder such as "a/b" passes.
bool SafeName(const std::string& name) {
  return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
         name.find('\\') == std::string::npos;
}

std::shared_ptr<FontAsset> FallbackAsset(const std::string& name) {
  auto f = std::make_shared<FontAsset>();
  f->name = name;
  f->file = "DejaVuSans.ttf";
  // The flag makes Load skip its file check for this asset.
  f->fallback = true;
  return f;
}
}  // namespace

void FontAsset::Describe(FieldVisitor& f) {
  f("file", file);
  f("style", style);
  f("size", size);
}

// ---- FontFace ----

namespace {
// One open font per file, shared by all its sizes: each open TTF_Font holds a
// FreeType face and HarfBuzz's copies of the font's tables (about half a
// megabyte), and best-fit text asks for many sizes. A face sets the size it
// needs before each use; SDL_ttf sizes a font the same way when opening it.
struct OpenFont {
  TTF_Font* font = nullptr;
  int size = 0;  // the size it is set to now
  int users = 0;
};
std::map<std::string, OpenFont>& OpenFonts() {
  static std::map<std::string, OpenFont> fonts;
  return fonts;
}
}  // namespace

// Another face may have resized the shared font since the last use, so the recorded size is
// compared first and the font is changed when it differs. False means there is no font or the size
// was refused.
bool FontFace::UseSize() {
  if (!font_) return false;
  OpenFont& f = OpenFonts()[path_];
  if (f.size != pixelSize_) {
    if (TTF_SetFontSize(font_, pixelSize_) != 0) return false;
    f.size = pixelSize_;
  }
  return true;
}

// Construction does not fail: without a usable font the face keeps font_ null and draws boxes.
FontFace::FontFace(const std::string& path, int pixelSize) : pixelSize_(std::max(1, pixelSize)), path_(path) {
  if (!path.empty() && TtfReady()) {
    OpenFont& f = OpenFonts()[path];
    if (!f.font) {
      f.font = TTF_OpenFont(path.c_str(), pixelSize_);
      f.size = pixelSize_;
    }
    if (f.font) {
      ++f.users;
      font_ = f.font;
    } else {
      // Looking the path up created an empty entry. Removing it leaves the map with open fonts,
      // and a later face can try again.
      OpenFonts().erase(path);
      Log::Error("font file \"", path, "\" could not be opened: ", TTF_GetError(), "; text draws as boxes");
    }
  }
  if (font_ && !UseSize()) {
    Log::Error("font file \"", path, "\" cannot be sized to ", pixelSize_, " px: ", TTF_GetError(), "; text draws as boxes");
    // Gives back the use counted above, closing the font if no other face has it.
    Release();
  }
  if (font_) {
    // Read straight after UseSize, while the shared font is still at this face's size.
    ascent_ = TTF_FontAscent(font_);
    descent_ = TTF_FontDescent(font_);
    lineSkip_ = TTF_FontLineSkip(font_);
  } else {
    ascent_ = pixelSize_ * 8 / 10;
    descent_ = -pixelSize_ / 5;
    lineSkip_ = pixelSize_ + pixelSize_ / 5;
  }
}

void FontFace::Release() {
  if (!font_) return;
  // Cleared first, so the destructor does nothing after a Release in the constructor. The font
  // closes when its last user leaves.
  font_ = nullptr;
  auto it = OpenFonts().find(path_);
  if (it == OpenFonts().end()) return;
  if (--it->second.users <= 0) {
    TTF_CloseFont(it->second.font);
    OpenFonts().erase(it);
  }
}

FontFace::~FontFace() { Release(); }

// The box width plus a margin on both sides: 16 + 2 * 2 = 20 at 32 pixels.
int FontFace::BoxAdvance() const { return std::max(2, pixelSize_ / 2) + 2 * std::max(1, pixelSize_ / 16); }

Glyph FontFace::BoxGlyph() {
  // A hollow box: what a reader recognises as "a character that cannot be shown".
  int w = std::max(2, pixelSize_ / 2), h = std::max(2, pixelSize_ * 7 / 10);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
  // The bitmap starts solid white, and clearing the alpha inside leaves a border two pixels thick.
  // At 32 pixels the box is 16 by 22 with a 12 by 18 hole. A box of 4 pixels or less either way
  // stays solid.
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x)
      if (w > 4 && h > 4 && x > 1 && x < w - 2 && y > 1 && y < h - 2) px[(y * w + x) * 4 + 3] = 0;
  Glyph g;
  g.region = UiAtlas::Get().Add(w, h, px.data(), w * 4);
  // The vertical offset is the bitmap's top above the baseline, so an offset of h stands the box
  // on the baseline.
  g.offset = {std::max(1, pixelSize_ / 16), h};
  g.advance = BoxAdvance();
  return g;
}

Glyph FontFace::Render(std::uint32_t cp) {
  // Without a font a space stays blank, a third of the size wide, so words remain apart between
  // the boxes.
  if (!UseSize()) return cp == ' ' ? Glyph{AtlasRegion{}, {0, 0}, pixelSize_ / 3} : BoxGlyph();
  if (!TTF_GlyphIsProvided32(font_, cp)) {
    // A missing character takes the replacement glyph through the cache. If that is missing too
    // the box ends the recursion.
    if (cp != kReplacement) return Get(kReplacement);
    return BoxGlyph();
  }
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &adv);
  Glyph g;
  g.advance = adv;
  SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
  // The advance is already set, so a glyph without a bitmap still moves the pen.
  if (!s) return g;  // blank
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return g;
  SDL_LockSurface(rgba);
  // Trim to the inked box; the surface's pen starts at -minx when the glyph
  // reaches left of it, and its baseline lies at the ascent.
  int x0 = rgba->w, x1 = -1, y0 = rgba->h, y1 = -1;
  // The bounds start inverted, so a glyph with no ink fails the x1 >= x0 test and gets no atlas
  // space. Rows are stepped by pitch because a surface may pad them.
  auto* base = static_cast<std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x)
      if (base[y * rgba->pitch + x * 4 + 3]) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 >= x0) {
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* d = &px[(y * w + x) * 4];
        d[0] = d[1] = d[2] = 255;  // white everywhere: no dark fringe when filtered
        d[3] = base[(y0 + y) * rgba->pitch + (x0 + x) * 4 + 3];
      }
    g.region = UiAtlas::Get().Add(w, h, px.data(), w * 4);
    int penX = std::max(0, -minx);
    // With minx -2 and ink from column 0, penX is 2 and the bitmap starts 2 pixels left of the
    // pen. An ascent of 16 with ink from row 4 puts its top 12 above the baseline.
    g.offset = {x0 - penX, ascent_ - y0};
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return g;
}

const Glyph& FontFace::Get(std::uint32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  // Render may itself add the replacement glyph to the map, so the insertion is done afterwards
  // with a fresh lookup.
  Glyph g = Render(cp);
  return glyphs_.emplace(cp, g).first->second;
}

// Lets text be measured without spending atlas space. Its branches have to stay in step with
// Render, or measured widths would differ from drawn ones.
int FontFace::Advance(std::uint32_t cp) {
  // The same choices as Render, without its bitmap.
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second.advance;
  if (auto it = advances_.find(cp); it != advances_.end()) return it->second;
  int adv = 0;
  if (!UseSize()) {
    adv = cp == ' ' ? pixelSize_ / 3 : BoxAdvance();
  } else if (!TTF_GlyphIsProvided32(font_, cp)) {
    adv = cp != kReplacement ? Advance(kReplacement) : BoxAdvance();
  } else {
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &adv);
  }
  advances_[cp] = adv;
  return adv;
}

int FontFace::Kerning(std::uint32_t prev, std::uint32_t cp) {
  // A prev of 0 means there is no character before this one.
  if (!font_ || !prev) return 0;
  // The pair is packed with prev in the high half, so "AV" and "VA" get separate entries.
  std::uint64_t key = (static_cast<std::uint64_t>(prev) << 32) | cp;
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  if (!UseSize()) return 0;
  int k = TTF_GetFontKerningSizeGlyphs32(font_, prev, cp);
  kerning_[key] = k;
  return k;
}

// ---- Fonts ----

std::string Fonts::ResolveFile(const FontAsset& font) {
  std::string file = font.file;
  // The style matters when the asset names no file.
  if (file.empty()) file = font.style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  if (!SafeName(file)) {
    Log::Error("font \"", font.name, "\": file \"", file, "\" is not a plain file name");
    return {};
  }
  // A file beside the asset wins over the system copy. An empty result means neither exists, and a
  // face made from it draws boxes.
  std::string beside = AssetDatabase::Root() + "/ui/fonts/" + file;
  if (Files::Exists(beside)) return beside;
  std::string system = kSystemDejaVu + file;
  if (Files::Exists(system)) return system;
  return {};
}

// Whatever comes out, fallback included, is cached under the requested name, so a broken font is
// logged on its first load and not again until Reset.
FontRef Fonts::Load(const std::string& name) {
  Cache& c = C();
  auto it = c.assets.find(name);
  if (it != c.assets.end()) return it->second;
  std::shared_ptr<FontAsset> f;
  std::string path = AssetDatabase::Root() + "/ui/fonts/" + name + ".json";
  if (!SafeName(name) || !Files::Exists(path)) {
    Log::Error("font \"", name, "\" not found (ui/fonts/", name, ".json); using DejaVu Sans");
    f = FallbackAsset(name);
  } else {
    f = std::make_shared<FontAsset>();
    f->name = name;
    std::string error;
    if (const auto j = ReadJsonFile(path, error)) {
      try {
        ReadContext ctx;
        ctx.where = path;
        // Field errors are joined into one message, and exceptions from the JSON code end up in
        // the same string.
        if (!FieldTypeOf<FontAsset>().read(f.get(), *j, ctx, "")) {
          for (auto& e : ctx.errors) error += e + "; ";
        }
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
    if (!error.empty()) {
      Log::Error("font \"", name, "\" is broken (", error, "); using DejaVu Sans");
      // The half-read asset is thrown away whole, including fields that were read correctly.
      f = FallbackAsset(name);
    }
  }
  if (!f->fallback && ResolveFile(*f).empty()) {
    Log::Error("font \"", name, "\": file \"", f->file, "\" not found beside the asset or in ", kSystemDejaVu,
               "; using DejaVu Sans");
    // Here the asset itself was readable, so its authored size is carried over to the replacement.
    float size = f->size;
    f = FallbackAsset(name);
    f->size = size;
  }
  f->name = name;
  c.assets[name] = f;
  return std::shared_ptr<const FontAsset>(f);
}

FontRef Fonts::Default() {
  Cache& c = C();
  // The default shares the map with named fonts under this key. Its file is not checked here, so
  // if it is missing the text shows as boxes.
  auto it = c.assets.find("(default)");
  if (it != c.assets.end()) return it->second;
  auto f = std::make_shared<FontAsset>();
  f->name = "(default)";
  f->file = "DejaVuSans.ttf";
  c.assets[f->name] = f;
  return std::shared_ptr<const FontAsset>(f);
}

// Looks in the asset's own size table first, then in the faces shared by path. The reference
// belongs to the cache and dies with Reset.
FontFace& Fonts::Face(const FontAsset& font, int pixelSize) {
  Cache& c = C();
  auto& resolved = c.byAsset[&font];
  // Changing an asset's file or style drops its remembered sizes, so the next request resolves the
  // file again.
  if (resolved.file != font.file || resolved.style != font.style) resolved = Cache::Resolved{font.file, font.style, {}};
  auto& sizes = resolved.sizes;
  if (auto hit = sizes.find(pixelSize); hit != sizes.end()) return *hit->second;
  std::string path = ResolveFile(font);
  auto key = std::make_pair(path, pixelSize);
  auto it = c.faces.find(key);
  if (it == c.faces.end()) it = c.faces.emplace(key, std::make_unique<FontFace>(path, pixelSize)).first;
  sizes[pixelSize] = it->second.get();
  return *it->second;
}

void Fonts::Reset() {
  Cache& c = C();
  // The borrowed pointers go before the faces they point to. Destroying the faces closes the
  // fonts, while assets held through a FontRef live on.
  c.byAsset.clear();
  c.faces.clear();
  c.assets.clear();
}

const FieldType& FieldTraits<FontRef>::Get() {
  static const FieldType t{
      "font",
      [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
        auto& r = *static_cast<FontRef*>(p);
        // Null is a valid value and gives an empty reference, while anything else that is not a
        // string is a read error.
        if (json_access::IsNull(j)) {
          r = FontRef();
          return true;
        }
        std::string name;
        if (!json_access::GetString(j, name)) {
          ctx.Error(f, "expected a font asset name");
          return false;
        }
        r = Fonts::Load(name);  // a missing font is logged by name and replaced
        return true;
      },
      [](const void* p, Json& out) {
        auto& r = *static_cast<const FontRef*>(p);
        if (r) json_access::SetString(out, r->name);
        else json_access::SetNull(out);
      },
      [](void* d, const void* s) { *static_cast<FontRef*>(d) = *static_cast<const FontRef*>(s); }, nullptr};
  return t;
}

}  // namespace kf
