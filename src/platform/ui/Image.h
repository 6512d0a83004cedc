#pragma once
// An image: a sprite (or plain colour) drawn simple, nine-sliced or filled.
// Fills: horizontal, vertical, or radial 360 around the centre starting from
// fillOrigin (0 bottom, 1 right, 2 top, 3 left), clockwise by default; the
// enemies' charge circles and the stage fade are radial and horizontal fills.
#include "platform/assets/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace kf {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
 public:
  SpriteRef sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  bool fillCenter = true;
  bool preserveAspect = false;

  void Describe(FieldVisitor& f) override;
  void SetFillAmount(float v);
  // Sizes the rect to the sprite's nominal size.
  void SetNativeSize();

 protected:
  void Populate(UiMesh& mesh, const UiRect& rect, float pixelScale) override;

 private:
  void AddSimple(UiMesh& m, const UiRect& r, const Sprite& s) const;
  void AddSliced(UiMesh& m, const UiRect& r, const Sprite& s) const;
  void AddFilled(UiMesh& m, const UiRect& r, const Sprite& s) const;
  // An SVG sprite shown larger than it was rasterised for gets a sharper raster.
  const Sprite& RasterFor(const UiRect& rect, float pixelScale);
  SpriteRef raster_;
};

}  // namespace kf

KF_ENUM_NAMES(kf::ImageType, "Simple", "Sliced", "Tiled", "Filled")
KF_ENUM_NAMES(kf::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360")
