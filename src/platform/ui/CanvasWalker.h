#pragma once
// One top-down walk over a canvas tree, shared by drawing and raycasting so
// that what a player sees is exactly what a tap hits. Each visited node comes
// with its rect, its map to screen pixels, the combined CanvasGroup state and
// the clip of the RectMask2Ds above it. Inactive objects and their subtrees are
// skipped; objects without a RectTransform are skipped with their subtree.
#include <functional>

#include "platform/ui/UiGeometry.h"

namespace kf {

class Canvas;
class GameObject;
class RectTransform;

struct UiNode {
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;
  UiRect local;           // own space
  Affine2 toScreen{1.0f};
  float alpha = 1.0f;     // product of CanvasGroup alphas
  bool interactable = true;
  bool blocksRaycasts = true;
  bool clipped = false;
  UiRect clip;            // screen pixels, when clipped
  float pixelScale = 1.0f;  // screen pixels per canvas unit
};

// Calls `visit` for every node in draw order (parents before children).
// Return false from visit to skip the node's subtree.
void WalkCanvas(Canvas& canvas, const std::function<bool(const UiNode&)>& visit);

}  // namespace kf
