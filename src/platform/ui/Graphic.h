#pragma once
// Base of everything an interface draws (Image, Text). A Graphic draws its
// mesh with `color` times the tint a Selectable sets (pressed, disabled...)
// times the alpha of the CanvasGroups above it. It is a raycast target (it
// catches taps, and blocks what lies under it) while raycastTarget is set.
#include "platform/scene/Component.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiMesh.h"

namespace kf {

class RectTransform;

class Graphic : public Component {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;

  void Describe(FieldVisitor& f) override;

  RectTransform* rectTransform() const;
  void SetTint(const Color& t) { tint_ = t; }
  const Color& tint() const { return tint_; }
  Color drawColor() const { return color * tint_; }

  // The geometry in own space for this rect and pixel scale (screen pixels per
  // canvas unit; text rasterises for it).
  const UiMesh& GetMesh(const UiRect& rect, float pixelScale);
  // Finer hit test inside the rect (default: the whole rect).
  virtual bool HitTest(glm::vec2 local, const UiRect& rect) const { return true; }

 protected:
  // Rebuilds into `mesh` (already cleared). Return false to keep the previous
  // mesh when nothing changed (Text caches its layout).
  virtual void Populate(UiMesh& mesh, const UiRect& rect, float pixelScale) = 0;
  virtual bool NeedsRebuild(const UiRect& rect, float pixelScale) const { return true; }
  UiMesh mesh_;

 private:
  Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

// Fades and switches interaction for a whole subtree.
class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  void Describe(FieldVisitor& f) override;
};

// Clips the drawing and the taps of its descendants to its own rect (axis
// aligned on screen). The page view's viewport uses it.
class RectMask2D final : public Component {
 public:
  void Describe(FieldVisitor& f) override {}
};

}  // namespace kf
