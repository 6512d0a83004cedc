#pragma once
// Font assets and their glyph atlas.
//
// A font asset (assets/ui/fonts/<name>.json) names a TrueType file, a style
// and a default size: {"file": "DejaVuSans-Bold.ttf", "style": "Bold", "size": 40}.
// The file is looked for beside the asset, then in the system's DejaVu folder
// (fonts-dejavu-core). Localization swaps a text's font asset per language, so
// a style is one asset per language.
//
// Glyphs are rasterised once per (file, pixel size) into the shared interface
// atlas, white with coverage in alpha, so text is tinted by vertex colour and
// costs only quads each frame. A missing asset or file is logged by name and
// DejaVu Sans stands in; with no font file at all, glyphs draw as boxes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/assets/Fields.h"
#include "platform/ui/UiAtlas.h"

struct _TTF_Font;

namespace kf {

enum class FontStyle { Regular = 0, Bold = 1 };

class FontAsset {
 public:
  std::string name;
  std::string file;
  FontStyle style = FontStyle::Regular;
  float size = 36.0f;
  bool fallback = false;  // stands in for a missing asset
  void Describe(FieldVisitor& f);
};

struct Glyph {
  AtlasRegion region;      // invalid for blank glyphs (space)
  // Bitmap top-left from the pen on the baseline, in pixels: x right, y up
  // (the height of the bitmap's top above the baseline).
  glm::ivec2 offset{0};
  int advance = 0;
};

// One font file at one pixel size.
class FontFace {
 public:
  FontFace(const std::string& path, int pixelSize);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int pixelSize() const { return pixelSize_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }  // negative
  int lineSkip() const { return lineSkip_; }
  bool real() const { return font_ != nullptr; }
  // The glyph of a code point; one the font lacks becomes U+FFFD (or a box).
  const Glyph& Get(std::uint32_t codepoint);
  // Get(codepoint).advance without drawing the glyph: measuring text (a
  // best-fit search tries many sizes) must not put bitmaps of sizes never
  // shown into the atlas, where they would stay for the rest of the run.
  int Advance(std::uint32_t codepoint);
  int Kerning(std::uint32_t prev, std::uint32_t cp);

 private:
  Glyph Render(std::uint32_t cp);
  Glyph BoxGlyph();
  int BoxAdvance() const;
  // The font is shared by every face of the same file: sets it to this size.
  bool UseSize();
  void Release();
  _TTF_Font* font_ = nullptr;
  int pixelSize_;
  std::string path_;
  int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
  std::unordered_map<std::uint32_t, Glyph> glyphs_;
  std::unordered_map<std::uint32_t, int> advances_;  // of glyphs measured, not drawn
  std::unordered_map<std::uint64_t, int> kerning_;
};

class FontRef {
 public:
  FontRef() = default;
  FontRef(std::shared_ptr<const FontAsset> f) : font_(std::move(f)) {}
  const FontAsset* get() const { return font_.get(); }
  const FontAsset* operator->() const { return font_.get(); }
  explicit operator bool() const { return font_ != nullptr; }
  bool operator==(const FontRef& o) const { return font_ == o.font_; }

 private:
  std::shared_ptr<const FontAsset> font_;
};

class Fonts {
 public:
  // Cached by name; never null (DejaVu Sans stands in, logged by name).
  static FontRef Load(const std::string& name);
  // The engine's default: DejaVu Sans regular.
  static FontRef Default();
  // The face of an asset at a pixel size (cached; never null).
  static FontFace& Face(const FontAsset& font, int pixelSize);
  // Where a font file resolves to, or empty.
  static std::string ResolveFile(const FontAsset& font);
  static void Reset();
};

template <>
struct FieldTraits<FontRef> {
  static const FieldType& Get();
};

}  // namespace kf

KF_ENUM_NAMES(kf::FontStyle, "Regular", "Bold")
