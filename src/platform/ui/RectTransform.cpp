/*
 * Computes where an interface rect lies in its parent, in its canvas and on the screen. LayoutIn
 * does the arithmetic for one child in one parent; rect() and localToParent() call it with the
 * parent's own rect, so a query climbs the hierarchy until it meets a root canvas or a rect with
 * no parent. The wider maps chain localToParent() upwards, and hit tests use the inverse.
 * Placements are worked out anew on each call; the component lookup in parts() is cached.
 */
#include "platform/ui/RectTransform.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Shadow.h"

#include <algorithm>
#include <typeinfo>

namespace kf {

KF_REGISTER_COMPONENT(RectTransform);

RectTransform* RectTransform::Of(const GameObject& go) {
  // RectTransform is final: an exact type test is enough and costs no cast.
  for (auto& c : go.components())
    if (typeid(*c) == typeid(RectTransform)) return c->IsDestroying() ? nullptr : static_cast<RectTransform*>(c.get());
  return nullptr;
}

// Keeps the last answer while the component count is the same and the parts found are alive and
// not being destroyed. partsCount_ starts at the largest size_t, so the first call searches.
const UiParts& RectTransform::parts() const {
  const auto& comps = gameObject().components();
  bool valid = partsCount_ == comps.size();
  for (std::size_t i = 0; valid && i < partRefs_.size(); ++i) valid = partRefs_[i].alive() && !partRefs_[i]->IsDestroying();
  if (valid) return parts_;
  parts_ = UiParts{};
  partRefs_.clear();
  // An Outline is also a Shadow, so one cast collects both effects.
  for (auto& c : comps) {
    if (c->IsDestroying()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      parts_.graphics.push_back(g);
      partRefs_.emplace_back(c.get());
    } else if (auto* cg = dynamic_cast<CanvasGroup*>(c.get())) {
      parts_.group = cg;
      partRefs_.emplace_back(c.get());
    } else if (auto* fx = dynamic_cast<Shadow*>(c.get())) {
      parts_.effects.push_back(fx);
      partRefs_.emplace_back(c.get());
    } else if (dynamic_cast<RectMask2D*>(c.get())) {
      parts_.mask = true;
      partRefs_.emplace_back(c.get());
    }
  }
  partsCount_ = comps.size();
  return parts_;
}

void RectTransform::Describe(FieldVisitor& f) {
  f("anchorMin", anchorMin);
  f("anchorMax", anchorMax);
  f("pivot", pivot);
  f("anchoredPosition", anchoredPosition);
  f("sizeDelta", sizeDelta);
  f("safeSides", safeSides);
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::ownRootCanvas() const {
  Canvas* c = gameObject().GetComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // The walk does not stop at the first hit, so the outermost canvas wins over nested ones.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

Affine2 RectTransform::scaleRotation() const {
  const Transform& t = transform();
  // Reads the turn about z from where the x axis lands: a quarter turn sends it to (0, 1, 0),
  // which gives pi/2.
  glm::vec3 x = t.localRotation() * glm::vec3(1, 0, 0);
  float angle = glm::atan(x.y, x.x);
  glm::vec3 s = t.localScale();
  Affine2 m = Scale2({s.x, s.y});
  if (angle != 0.0f) m = Rotate2(angle) * m;
  return m;
}

void RectTransform::LayoutIn(const UiRect& fullParent, UiRect& ownRect, Affine2& toParent) const {
  UiRect parent = fullParent;
  if (safeSides) {
    const glm::vec2 screen = Canvas::ScreenSize();
    // Turns the inset into a share of the parent: 96 on a screen 1920 wide is 0.05, so a parent
    // 1600 wide loses 80 on each side.
    const float inset = SafeSideInset(screen) / screen.x * parent.size.x;
    parent.min.x += inset;
    parent.size.x = std::max(parent.size.x - 2.0f * inset, 0.0f);
  }
  // Along one axis, a parent from -100 to 100 with anchors 0 and 1, sizeDelta -20 and pivot 0.5
  // gives size 180, the pivot at 0 and an own rect from -90 to 90.
  glm::vec2 aMin = parent.min + anchorMin * parent.size;
  glm::vec2 aMax = parent.min + anchorMax * parent.size;
  glm::vec2 size = (aMax - aMin) + sizeDelta;
  glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
  ownRect = UiRect{-pivot * size, size};
  toParent = Translate2(pivotPos) * scaleRotation();
}

UiRect RectTransform::rect() const {
  if (Canvas* c = ownRootCanvas()) {
    glm::vec2 s = c->size();
    return UiRect{-pivot * s, s};
  }
  RectTransform* p = parentRect();
  if (!p) return UiRect{-pivot * sizeDelta, sizeDelta};
  UiRect r;
  Affine2 m;
  LayoutIn(p->rect(), r, m);
  return r;
}

Affine2 RectTransform::localToParent() const {
  // Shifts the root so its bottom-left is 0,0: with pivot 0.5 and a width of 1920, the left edge
  // moves from -960 to 0.
  if (Canvas* c = ownRootCanvas()) return Translate2(pivot * c->size());
  RectTransform* p = parentRect();
  if (!p) return Translate2(anchoredPosition) * scaleRotation();
  UiRect r;
  Affine2 m;
  LayoutIn(p->rect(), r, m);
  return m;
}

Affine2 RectTransform::localToCanvas() const {
  Affine2 m = localToParent();
  // A root canvas ends the chain, even when it has a rect above it.
  if (ownRootCanvas()) return m;
  for (RectTransform* p = parentRect(); p; p = p->parentRect()) {
    // The parent's map goes on the left because it is applied last.
    m = p->localToParent() * m;
    if (p->ownRootCanvas()) break;
  }
  return m;
}

Affine2 RectTransform::localToScreen() const {
  Canvas* c = rootCanvas();
  Affine2 toCanvas = localToCanvas();
  return c ? c->canvasToScreen() * toCanvas : toCanvas;
}

void RectTransform::GetScreenCorners(glm::vec2 out[4]) const {
  UiRect r = rect();
  Affine2 m = localToScreen();
  out[0] = Apply(m, r.min);
  out[1] = Apply(m, {r.min.x, r.max().y});
  out[2] = Apply(m, r.max());
  out[3] = Apply(m, {r.max().x, r.min.y});
}

glm::vec2 RectTransform::screenCenter() const { return Apply(localToScreen(), rect().center()); }
glm::vec2 RectTransform::screenPivot() const { return Apply(localToScreen(), {0, 0}); }

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
  Affine2 m = localToScreen();
  // A map flattened by a zero scale has no inverse, so local is left unset.
  if (std::abs(glm::determinant(m)) < 1e-12f) return false;
  local = Apply(glm::inverse(m), screen);
  return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  glm::vec2 local;
  return ScreenToLocal(screen, local) && rect().Contains(local);
}

void RectTransform::SetScreenPosition(glm::vec2 screen) {
  RectTransform* p = parentRect();
  if (!p || ownRootCanvas()) return;
  glm::vec2 inParent;
  if (!p->ScreenToLocal(screen, inParent)) return;
  // Both points are in the parent's space, so adding their difference to anchoredPosition brings
  // the pivot there.
  glm::vec2 current = Apply(localToParent(), {0, 0});
  anchoredPosition += inParent - current;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  RectTransform* p = parentRect();
  float parentSize = p ? p->rect().size[axis] : 0.0f;
  // Solves LayoutIn's sum for sizeDelta: a size of 300 with anchors 0 and 1 in a parent of 500
  // needs -200.
  sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * parentSize;
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

}  // namespace kf
