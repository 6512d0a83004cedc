/*
 * Keeps one mesh per drawable and refills it on demand for the given rect and pixel scale, and
 * names the fields of drawables and canvas groups for a field visitor.
 */
#include "platform/ui/Graphic.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace kf {

KF_REGISTER_COMPONENT(CanvasGroup);
KF_REGISTER_COMPONENT(RectMask2D);

void Graphic::Describe(FieldVisitor& f) {
  f("color", color);
  f("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

const UiMesh& Graphic::GetMesh(const UiRect& rect, float pixelScale) {
  // NeedsRebuild answers true unless a subclass overrides it, so the mesh is refilled on each call
  // by default. The returned reference is to that shared mesh, whose contents the next rebuild
  // replaces.
  if (NeedsRebuild(rect, pixelScale)) {
    mesh_.Clear();
    Populate(mesh_, rect, pixelScale);
  }
  return mesh_;
}

void CanvasGroup::Describe(FieldVisitor& f) {
  f("alpha", alpha);
  f("interactable", interactable);
  f("blocksRaycasts", blocksRaycasts);
  f("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace kf
