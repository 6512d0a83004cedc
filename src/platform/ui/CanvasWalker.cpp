/*
 * Walks a canvas tree depth-first and hands a callback one node at a time with its inherited state
 * already combined. WalkCanvas builds the root node from the canvas, and Visit copies the parent's
 * node, adjusts it for the child and recurses. Nodes travel by value, so what one sibling sets
 * does not leak into the next.
 */
#include "platform/ui/CanvasWalker.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace kf {

namespace {
void Visit(GameObject& go, const UiNode& parent, const std::function<bool(const UiNode&)>& visit) {
  if (!go.activeSelf() || go.IsDestroying()) return;
  RectTransform* rt = RectTransform::Of(go);
  if (!rt) return;
  UiNode n = parent;
  n.object = &go;
  n.rect = rt;
  Affine2 toParent;
  rt->LayoutIn(parent.local, n.local, toParent);
  n.toScreen = parent.toScreen * toParent;
  const UiParts& parts = rt->parts();
  if (CanvasGroup* g = parts.group; g && g->enabled()) {
    // Under a parent at alpha 0.5, a group at 0.4 gives 0.2, or 0.4 when it ignores its parents.
    if (g->ignoreParentGroups) {
      n.alpha = g->alpha;
      n.interactable = g->interactable;
      n.blocksRaycasts = g->blocksRaycasts;
    } else {
      n.alpha *= g->alpha;
      n.interactable = n.interactable && g->interactable;
      n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts;
    }
  }
  if (parts.mask) {
    RectMask2D* m = go.GetComponent<RectMask2D>();
    if (m && m->enabled()) {
      // The corners are sorted again because a negative scale can swap them on the way to pixels.
      glm::vec2 a = Apply(n.toScreen, n.local.min), b = Apply(n.toScreen, n.local.max());
      UiRect r = UiRect::FromMinMax(glm::min(a, b), glm::max(a, b));
      n.clip = n.clipped ? n.clip.Intersect(r) : r;
      n.clipped = true;
    }
  }
  if (!visit(n)) return;
  for (Transform* ch : go.transform().children()) Visit(ch->gameObject(), n, visit);
}
}  // namespace

void WalkCanvas(Canvas& canvas, const std::function<bool(const UiNode&)>& visit) {
  GameObject& go = canvas.gameObject();
  RectTransform* rt = RectTransform::Of(go);
  if (!rt) {
    // The flag is static, so the first canvas without a RectTransform logs and later ones stay
    // quiet.
    static bool warned = false;
    if (!warned) Log::Error("canvas \"", go.name, "\" has no RectTransform; it is not drawn");
    warned = true;
    return;
  }
  if (!canvas.visible()) return;
  UiNode root;
  root.object = &go;
  root.rect = rt;
  root.local = rt->rect();
  root.toScreen = canvas.canvasToScreen() * rt->localToParent();
  root.pixelScale = canvas.EffectiveScale();
  if (CanvasGroup* g = rt->parts().group; g && g->enabled()) {
    root.alpha = g->alpha;
    root.interactable = g->interactable;
    root.blocksRaycasts = g->blocksRaycasts;
  }
  if (!visit(root)) return;
  for (Transform* ch : go.transform().children()) Visit(ch->gameObject(), root, visit);
}

}  // namespace kf
