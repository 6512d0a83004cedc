#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace kf {

KF_REGISTER_COMPONENT(Image);

void Image::Describe(FieldVisitor& f) {
  Graphic::Describe(f);
  f("sprite", sprite);
  f("imageType", type);  // "type" names the component in templates
  f("fillMethod", fillMethod);
  f("fillOrigin", fillOrigin);
  f("fillClockwise", fillClockwise);
  f("fillAmount", fillAmount);
  f("fillCenter", fillCenter);
  f("preserveAspect", preserveAspect);
}

void Image::SetFillAmount(float v) { fillAmount = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  rt->SetSizeWithCurrentAnchors(0, sprite->size.x);
  rt->SetSizeWithCurrentAnchors(1, sprite->size.y);
}

namespace {
// Atlas coordinates of a sprite: (u0, v at the bottom) .. (u1, v at the top).
void SpriteUv(const Sprite& s, glm::vec2& uv0, glm::vec2& uv1) {
  const AtlasRegion& r = s.Region();
  uv0 = {r.uvMin.x, r.uvMax.y};
  uv1 = {r.uvMax.x, r.uvMin.y};
}

UiRect FitAspect(const UiRect& r, const Sprite& s) {
  if (s.size.x <= 0 || s.size.y <= 0 || r.size.x <= 0 || r.size.y <= 0) return r;
  float ra = r.size.x / r.size.y, sa = s.size.x / s.size.y;
  glm::vec2 size = sa > ra ? glm::vec2(r.size.x, r.size.x / sa) : glm::vec2(r.size.y * sa, r.size.y);
  return UiRect{r.center() - size * 0.5f, size};
}

UiMeshVertex At(const UiRect& r, glm::vec2 p, glm::vec2 uv0, glm::vec2 uv1, int page) {
  glm::vec2 t = (p - r.min) / glm::max(r.size, glm::vec2(1e-6f));
  return UiMeshVertex{p, uv0 + (uv1 - uv0) * t, page};
}
}  // namespace

void Image::AddSimple(UiMesh& m, const UiRect& r, const Sprite& s) const {
  glm::vec2 uv0, uv1;
  SpriteUv(s, uv0, uv1);
  m.AddQuad(preserveAspect ? FitAspect(r, s) : r, uv0, uv1, s.Region().page);
}

void Image::AddSliced(UiMesh& m, const UiRect& r, const Sprite& s) const {
  glm::vec4 b = s.border;  // left, bottom, right, top
  if (b == glm::vec4(0)) return AddSimple(m, r, s);
  // Borders shrink together when the rect is smaller than they are.
  float sx = b.x + b.z > r.size.x && b.x + b.z > 0 ? r.size.x / (b.x + b.z) : 1.0f;
  float sy = b.y + b.w > r.size.y && b.y + b.w > 0 ? r.size.y / (b.y + b.w) : 1.0f;
  float xs[4] = {r.min.x, r.min.x + b.x * sx, r.max().x - b.z * sx, r.max().x};
  float ys[4] = {r.min.y, r.min.y + b.y * sy, r.max().y - b.w * sy, r.max().y};
  glm::vec2 uv0, uv1;
  SpriteUv(s, uv0, uv1);
  glm::vec2 span = uv1 - uv0;
  glm::vec2 ss = glm::max(s.size, glm::vec2(1e-6f));
  float us[4] = {uv0.x, uv0.x + span.x * b.x / ss.x, uv1.x - span.x * b.z / ss.x, uv1.x};
  float vs[4] = {uv0.y, uv0.y + span.y * b.y / ss.y, uv1.y - span.y * b.w / ss.y, uv1.y};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      UiRect cell = UiRect::FromMinMax({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]});
      if (cell.size.x <= 0 || cell.size.y <= 0) continue;
      m.AddQuad(cell, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, s.Region().page);
    }
}

void Image::AddFilled(UiMesh& m, const UiRect& rect, const Sprite& s) const {
  float amount = std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  UiRect r = preserveAspect ? FitAspect(rect, s) : rect;
  glm::vec2 uv0, uv1;
  SpriteUv(s, uv0, uv1);
  const int page = s.Region().page;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    UiRect part = r;
    part.size[axis] *= amount;
    if (fillOrigin == 1) part.min[axis] = r.max()[axis] - part.size[axis];  // right / top
    glm::vec2 a = At(r, part.min, uv0, uv1, page).uv, b = At(r, part.max(), uv0, uv1, page).uv;
    m.AddQuad(part, a, b, page);
    return;
  }
  if (amount >= 1.0f) {
    m.AddQuad(r, uv0, uv1, page);
    return;
  }
  // Radial: a fan from the centre over the part of the rect the wedge covers.
  // Between consecutive fan points the rect's edge is straight (every corner
  // inside the wedge is a fan point), so the triangles cover exactly the wedge.
  constexpr float kPi = 3.14159265358979f;
  float total = fillMethod == FillMethod::Radial90 ? kPi * 0.5f : fillMethod == FillMethod::Radial180 ? kPi : 2 * kPi;
  const float origins[4] = {-kPi * 0.5f, 0.0f, kPi * 0.5f, kPi};  // bottom, right, top, left
  float start = origins[((fillOrigin % 4) + 4) % 4];
  float dir = fillClockwise ? -1.0f : 1.0f;
  float sweep = total * amount;
  glm::vec2 c = r.center(), h = r.size * 0.5f;
  if (h.x <= 0 || h.y <= 0) return;
  auto edge = [&](float a) {
    glm::vec2 d{std::cos(a), std::sin(a)};
    float tx = std::abs(d.x) > 1e-7f ? h.x / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-7f ? h.y / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  std::vector<float> angles{0.0f};  // offsets along the sweep
  float corners[4] = {std::atan2(h.y, h.x), std::atan2(h.y, -h.x), std::atan2(-h.y, -h.x), std::atan2(-h.y, h.x)};
  for (float ca : corners) {
    // Offset of this corner from the start, measured along the sweep direction.
    float off = std::fmod((ca - start) * dir, 2 * kPi);
    if (off < 0) off += 2 * kPi;
    if (off > 1e-5f && off < sweep - 1e-5f) angles.push_back(off);
  }
  angles.push_back(sweep);
  std::sort(angles.begin(), angles.end());
  UiMeshVertex vc = At(r, c, uv0, uv1, page);
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    glm::vec2 p0 = edge(start + dir * angles[i]), p1 = edge(start + dir * angles[i + 1]);
    m.AddTriangle(vc, At(r, p0, uv0, uv1, page), At(r, p1, uv0, uv1, page));
  }
}

const Sprite& Image::RasterFor(const UiRect& rect, float pixelScale) {
  const Sprite& s = *sprite.get();
  if (!s.vector || type == ImageType::Sliced) return s;  // nine-slice borders belong to the authored size
  glm::vec2 need = glm::abs(rect.size) * pixelScale;
  glm::vec2 have(s.region.size);
  if (raster_ && raster_->name == s.name) have = glm::max(have, glm::vec2(raster_->region.size));
  if (need.x <= have.x * 1.25f && need.y <= have.y * 1.25f)
    return raster_ && raster_->name == s.name ? *raster_.get() : s;
  // Whole steps of 64 pixels, so a growing widget makes few rasters.
  glm::vec2 px = glm::ceil(glm::max(need, have) / 64.0f) * 64.0f;
  float aspect = s.size.y > 0 ? s.size.x / s.size.y : 1.0f;
  if (px.x / std::max(px.y, 1.0f) > aspect) px.y = px.x / aspect;
  else px.x = px.y * aspect;
  // At most 1024 pixels on the long side: an atlas page holds several.
  float longest = std::max(px.x, px.y);
  if (longest > 1024.0f) px *= 1024.0f / longest;
  if (px.x <= have.x * 1.01f && px.y <= have.y * 1.01f)  // already as sharp as allowed
    return raster_ && raster_->name == s.name ? *raster_.get() : s;
  SpriteRef r = Sprites::LoadSized(s.name, px / Sprites::rasterScale());
  if (!r->placeholder) raster_ = r;
  return raster_ && raster_->name == s.name ? *raster_.get() : s;
}

void Image::Populate(UiMesh& mesh, const UiRect& rect, float pixelScale) {
  SpriteRef white = sprite ? SpriteRef() : Sprites::White();
  const Sprite& s = sprite ? RasterFor(rect, pixelScale) : *white.get();
  switch (type) {
    case ImageType::Sliced: AddSliced(mesh, rect, s); break;
    case ImageType::Filled: AddFilled(mesh, rect, s); break;
    case ImageType::Simple:
    case ImageType::Tiled: AddSimple(mesh, rect, s); break;
  }
}

}  // namespace kf
