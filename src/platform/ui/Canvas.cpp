/*
 * Works out how large each canvas is and how its units map to screen pixels, and lists the root
 * canvases in draw order. Screen canvases take their scale from the screen size or a fixed factor;
 * world-space ones ask the shared projector for a position and a pixel density. Enabling and
 * disabling keep the shared list that the draw order is built from.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace kf {

KF_REGISTER_COMPONENT(Canvas);

namespace {
// Holds plain pointers, so a canvas has to leave the list before it dies; OnDestroy therefore
// repeats OnDisable, which listed_ makes harmless to call twice.
std::vector<Canvas*>& Listed() {
  static std::vector<Canvas*> v;
  return v;
}
long long& Seq() {
  static long long s = 0;
  return s;
}
Canvas::WorldProjector& Projector() {
  static Canvas::WorldProjector p;
  return p;
}
}  // namespace

void Canvas::Describe(FieldVisitor& f) {
  f("renderMode", renderMode);
  f("sortingOrder", sortingOrder);
  f("scaleWithScreenSize", scaleWithScreenSize);
  f("referenceResolution", referenceResolution);
  f("matchWidthOrHeight", matchWidthOrHeight);
  f("scaleFactor", scaleFactor);
  f("unitsPerWorldUnit", unitsPerWorldUnit);
}

void Canvas::OnEnable() {
  // Numbered once: hiding and showing a canvas keeps its place among its peers.
  if (enableSeq_ == 0) enableSeq_ = ++Seq();
  if (!listed_) {
    Listed().push_back(this);
    listed_ = true;
  }
}

void Canvas::OnDisable() {
  if (listed_) {
    std::erase(Listed(), this);
    listed_ = false;
  }
}

void Canvas::OnDestroy() { OnDisable(); }

RectTransform* Canvas::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// At least 1 by 1, so the divisions and logarithms built on it stay defined.
glm::vec2 Canvas::ScreenSize() {
  return {static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height()))};
}

float Canvas::EffectiveScale() const {
  if (renderMode == RenderMode::WorldSpace) {
    glm::vec2 p;
    float s = 0;
    // 0 means the canvas cannot be placed at present.
    return WorldPlacement(p, s) ? s : 0.0f;
  }
  if (!scaleWithScreenSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  glm::vec2 screen = ScreenSize();
  glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blend in log space so halfway between width and height is a true middle.
  float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
  // Screen 1600x400 with reference 800x800 gives logs 1 and -1; a match of 0.5 blends them to 0,
  // so the scale is 1, where averaging 2 and 0.5 would give 1.25.
  return std::exp2(logW + (logH - logW) * m);
}

glm::vec2 Canvas::size() const {
  if (renderMode == RenderMode::WorldSpace) {
    RectTransform* rt = rectTransform();
    return rt ? rt->sizeDelta : glm::vec2(100.0f);
  }
  float s = EffectiveScale();
  // In canvas units: a 1920x1080 screen at scale 2 is 960x540.
  return ScreenSize() / (s > 0 ? s : 1.0f);
}

bool Canvas::WorldPlacement(glm::vec2& screen, float& scale) const {
  const WorldProjector& proj = Projector();
  if (!proj) return false;
  float ppu = 0;
  if (!proj(transform().position(), screen, ppu) || ppu <= 0) return false;
  glm::vec3 ls = transform().lossyScale();
  // Screen pixels per canvas unit: 50 pixels per world unit, a world scale of 2 and 100 units per
  // world unit give 1. Only the x scale counts.
  scale = ppu * std::abs(ls.x) / std::max(unitsPerWorldUnit, 1e-6f);
  return scale > 0;
}

Affine2 Canvas::canvasToScreen() const {
  if (renderMode == RenderMode::WorldSpace) {
    glm::vec2 p;
    float s = 0;
    // A zero scale collapses the canvas to a point.
    if (!WorldPlacement(p, s)) return Scale2({0, 0});
    RectTransform* rt = rectTransform();
    glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    // Read from the right: the pivot goes to the origin, then the scale applies, then the move to
    // the projected point. A 200x100 canvas with a centred pivot first shifts by -100, -50.
    return Translate2(p) * Scale2({s, s}) * Translate2(-pivot * size());
  }
  float s = EffectiveScale();
  return Scale2({s, s});
}

bool Canvas::visible() const {
  if (renderMode != RenderMode::WorldSpace) return true;
  glm::vec2 p;
  float s = 0;
  return WorldPlacement(p, s);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> out;
  for (Canvas* c : Listed())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // Lower sortingOrder comes first; equal ones follow the order in which they were first enabled.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSeq_ < b->enableSeq_;
  });
  return out;
}

void Canvas::SetWorldProjector(WorldProjector p) { Projector() = std::move(p); }
const Canvas::WorldProjector& Canvas::worldProjector() { return Projector(); }

}  // namespace kf
