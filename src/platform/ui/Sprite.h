#pragma once
// Sprites: images packed into the interface atlas, loaded by name from
// assets/ui/sprites/<name>.png or <name>.svg. An optional <name>.json beside the
// image gives {"size": [w, h], "border": [left, bottom, right, top]} in canvas
// units: the size an SVG is rasterised for (times the raster scale, so it stays
// sharp on large screens) and the nine-slice border. A missing or broken image
// is logged by name and replaced by a visible placeholder.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/ui/UiAtlas.h"

namespace kf {

class Sprite {
 public:
  std::string name;
  // Where the pixels are; read it through Region(), which brings back a
  // released picture.
  mutable AtlasRegion region;
  glm::vec2 size{0};     // nominal size in canvas units
  glm::vec4 border{0};   // left, bottom, right, top, canvas units
  bool placeholder = false;
  bool vector = false;  // from an SVG: can be rasterised again at another size

  // Makes the picture's pixels again (w x h RGBA8, rows top to bottom): set
  // for a sprite on a releasable atlas page (UiAtlas::AddReleasable).
  using Restore = std::function<bool(std::vector<std::uint8_t>& rgba, int& w, int& h)>;
  Restore restore;
  // The region to draw this frame: marks a releasable page as in use, and
  // puts a released picture back on a page first. A picture that cannot be
  // made again keeps its last region (drawn from a white block or nothing).
  const AtlasRegion& Region() const;

 private:
  mutable bool restoreFailed_ = false;
};

// A field holding a sprite by name (authored as the name, or null).
class SpriteRef {
 public:
  SpriteRef() = default;
  SpriteRef(std::shared_ptr<const Sprite> s) : sprite_(std::move(s)) {}
  const Sprite* get() const { return sprite_.get(); }
  const Sprite* operator->() const { return sprite_.get(); }
  explicit operator bool() const { return sprite_ != nullptr; }
  bool operator==(const SpriteRef& o) const { return sprite_ == o.sprite_; }

 private:
  std::shared_ptr<const Sprite> sprite_;
};

class Sprites {
 public:
  // Cached by name; never null (a placeholder stands in for a missing file).
  static SpriteRef Load(const std::string& name);
  // Rasterises an SVG (or scales nothing for a PNG) for a given size in canvas units.
  static SpriteRef LoadSized(const std::string& name, glm::vec2 size);
  // A sprite from pixels made in code (RGBA8 rows top to bottom).
  static SpriteRef FromPixels(const std::string& name, int w, int h, const std::uint8_t* rgba);
  // The same for a picture shown only on some screens: the pixels are kept
  // as a PNG in memory, and the atlas page holding them is released while no
  // screen draws it (UiAtlas::AddReleasable).
  static SpriteRef FromPixelsReleasable(const std::string& name, int w, int h, const std::uint8_t* rgba);
  // A plain white sprite (what an Image without a sprite draws with).
  static SpriteRef White();
  static bool Exists(const std::string& name);
  // Pixels per canvas unit that SVGs are rasterised at (the screen height / 1080).
  static void SetRasterScale(float scale);
  static float rasterScale();
  // Forgets every cached sprite (tests; call with UiAtlas::Clear).
  static void Reset();
};

template <>
struct FieldTraits<SpriteRef> {
  static const FieldType& Get();
};

}  // namespace kf
