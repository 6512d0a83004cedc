#pragma once
// 2D geometry shared by the interface code: rectangles and the affine maps that
// carry a widget's own space to canvas units and to screen pixels. Screen
// pixels have their origin at the bottom-left with y up, as Input reports them.
#include <glm/glm.hpp>

namespace kf {

using Color = glm::vec4;  // r, g, b, a in 0..1

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  // Inclusive on every edge: a tap exactly on a border belongs to the widget.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  static UiRect FromMinMax(glm::vec2 a, glm::vec2 b) { return UiRect{a, b - a}; }
  UiRect Intersect(const UiRect& o) const {
    glm::vec2 lo = glm::max(min, o.min), hi = glm::min(max(), o.max());
    return UiRect{lo, glm::max(hi - lo, glm::vec2(0.0f))};
  }
};

// The strip a phone's camera cut-out or rounded corner may cover at each side of a
// landscape screen, in screen pixels: 4.5% of the height on phones wider than
// 19:10 (a 20:9 phone), none on narrower ones, so a 16:9 screen keeps its layout
// to the pixel. Buttons at the side edges (RectTransform::safeSides) and the
// tutorial's safe area both keep out of it.
inline float SafeSideInset(glm::vec2 screen) { return screen.x > 1.9f * screen.y ? 0.045f * screen.y : 0.0f; }

// A 2D affine map (column-major 3x3, like glm's).
using Affine2 = glm::mat3;

inline glm::vec2 Apply(const Affine2& m, glm::vec2 p) {
  glm::vec3 r = m * glm::vec3(p, 1.0f);
  return {r.x, r.y};
}
inline Affine2 Translate2(glm::vec2 t) {
  Affine2 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}
inline Affine2 Scale2(glm::vec2 s) {
  Affine2 m(1.0f);
  m[0][0] = s.x;
  m[1][1] = s.y;
  return m;
}
// Counter-clockwise by `radians` (y up).
inline Affine2 Rotate2(float radians) {
  Affine2 m(1.0f);
  float c = glm::cos(radians), s = glm::sin(radians);
  m[0][0] = c;
  m[0][1] = s;
  m[1][0] = -s;
  m[1][1] = c;
  return m;
}

// Colours packed for vertices: RGBA8, r in the lowest byte.
inline unsigned PackColor(const Color& c) {
  auto b = [](float v) { return static_cast<unsigned>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

}  // namespace kf
