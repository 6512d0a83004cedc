#pragma once
// The layout rectangle of an interface object.
//
// Every interface object carries the core Transform (as every object does) and a
// RectTransform beside it. The split is:
//   - RectTransform owns placement: anchors (min/max, fractions of the parent
//     rect), pivot (fraction of the own rect), anchoredPosition (pivot offset
//     from the anchor reference point) and sizeDelta (size beyond the anchor
//     span). All in canvas units (reference pixels, 1920x1080 at match height).
//   - Transform owns local scale (x, y) and rotation (about z); its position is
//     not read for interface objects, so code moves widgets through
//     anchoredPosition or SetScreenPosition.
// The root of a canvas takes its rect from the Canvas (the scaled screen, or the
// sizeDelta of a world-space canvas) and ignores its anchors.
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiGeometry.h"

namespace kf {

class Canvas;
class CanvasGroup;
class Graphic;
class GameObject;

// The interface components on one object, found once and kept while the
// object's components stay the same (the per-frame walks never search).
class Shadow;
struct UiParts {
  std::vector<Graphic*> graphics;
  std::vector<Shadow*> effects;
  CanvasGroup* group = nullptr;
  bool mask = false;
};

class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  // Lays out in the parent rect less the screen's side inset (SafeSideInset) at
  // the left and at the right, so a piece anchored at a side edge keeps clear of
  // a camera cut-out and a centred one stays centred. Set it on a rect whose
  // parent spans the whole width of the screen (a canvas root or a full-width
  // panel): the inset is taken as that share of the parent's width.
  bool safeSides = false;

  void Describe(FieldVisitor& f) override;

  // The RectTransform of the parent object, or null (a canvas root or a stray rect).
  RectTransform* parentRect() const;
  // The Canvas on this object when it is a root canvas, else null.
  Canvas* ownRootCanvas() const;
  // The root canvas this rect lies under (itself included), or null.
  Canvas* rootCanvas() const;

  // The rect in its own space: the origin is the pivot.
  UiRect rect() const;
  glm::vec2 size() const { return rect().size; }
  // Own space -> the parent's own space.
  Affine2 localToParent() const;
  // Own space -> canvas units (the root rect's bottom-left is 0,0).
  Affine2 localToCanvas() const;
  // Own space -> screen pixels (bottom-left origin).
  Affine2 localToScreen() const;

  // bottom-left, top-left, top-right, bottom-right, in screen pixels.
  void GetScreenCorners(glm::vec2 out[4]) const;
  glm::vec2 screenCenter() const;
  glm::vec2 screenPivot() const;
  bool ContainsScreenPoint(glm::vec2 screen) const;
  // False when the map is degenerate (a zero scale).
  bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;
  // Moves the pivot onto a screen point (keeps anchors and size).
  void SetScreenPosition(glm::vec2 screen);
  // Sets the size along one axis (0 = x, 1 = y) whatever the anchors span.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Stretches over the whole parent rect.
  void Stretch();

  // Layout of a child inside a parent rect (both in their own spaces); used by
  // the top-down passes so a tree is laid out in one walk.
  void LayoutIn(const UiRect& parent, UiRect& ownRect, Affine2& toParent) const;
  // Scale and rotation from the Transform as a 2D map.
  Affine2 scaleRotation() const;
  // This object's graphics, canvas group and mask.
  const UiParts& parts() const;
  // The RectTransform of an object, without a type search for most objects.
  static RectTransform* Of(const GameObject& go);

 private:
  mutable UiParts parts_;
  mutable std::vector<Ref<Component>> partRefs_;
  mutable std::size_t partsCount_ = static_cast<std::size_t>(-1);
};

}  // namespace kf
