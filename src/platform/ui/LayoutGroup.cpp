/*
 * Places active children in one row or column inside the padded rect. Arrange adds up their
 * sizeDelta, taken as their sizes, and the gaps, aligns that block, then walks a pen through it,
 * overwriting each child's anchors and anchoredPosition but not its size.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace kf {

KF_REGISTER_COMPONENT(HorizontalLayoutGroup);
KF_REGISTER_COMPONENT(VerticalLayoutGroup);

void LayoutGroup::Describe(FieldVisitor& f) {
  f("padding", padding);
  f("spacing", spacing);
  f("childAlignment", childAlignment);
  f("reverseArrangement", reverseArrangement);
}

void LayoutGroup::Arrange() {
  RectTransform* self = RectTransform::Of(gameObject());
  if (!self) return;
  std::vector<RectTransform*> kids;
  for (Transform* t : transform().children()) {
    GameObject& go = t->gameObject();
    // Skipped children take no space and leave no gap.
    if (!go.activeSelf() || go.IsDestroying()) continue;
    if (RectTransform* rt = RectTransform::Of(go)) kids.push_back(rt);
  }
  if (kids.empty()) return;
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  const UiRect r = self->rect();
  const int a = axis_, b = 1 - axis_;
  // Inner rect after padding (left, bottom, right, top).
  glm::vec2 lo = r.min + glm::vec2(padding.x, padding.y), hi = r.max() - glm::vec2(padding.z, padding.w);
  // Gaps lie only between children: three of 100 with spacing 10 total 320. The early return for
  // no children keeps size() - 1 from wrapping.
  float total = spacing * static_cast<float>(kids.size() - 1);
  for (RectTransform* k : kids) total += k->sizeDelta[a];
  // The alignment counts along rows from the top left: 5 gives column 2, row 1, so right and
  // middle.
  int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
  // Along the line: horizontal rows read left to right, vertical columns top to bottom.
  float alongFrac = a == 0 ? col * 0.5f : 1.0f - row * 0.5f;
  float acrossFrac = a == 0 ? 1.0f - row * 0.5f : col * 0.5f;
  // The free space may be negative; a centred block then overflows both ends equally.
  float start = a == 0 ? lo[a] + (hi[a] - lo[a] - total) * alongFrac : hi[a] - (hi[a] - lo[a] - total) * (1 - alongFrac);
  float pen = start;
  for (RectTransform* k : kids) {
    glm::vec2 size = k->sizeDelta;
    float centreAlong = a == 0 ? pen + size[a] * 0.5f : pen - size[a] * 0.5f;
    float centreAcross = lo[b] + size[b] * 0.5f + (hi[b] - lo[b] - size[b]) * acrossFrac;
    glm::vec2 centre;
    centre[a] = centreAlong;
    centre[b] = centreAcross;
    // The child hangs from one point of the parent (its centre): anchors meet there.
    k->anchorMin = k->anchorMax = glm::vec2(0.5f);
    glm::vec2 parentCentre = r.center();
    // anchoredPosition places the pivot, not the centre: with pivot x 0 and width 100, it lies 50
    // left of the centre.
    k->anchoredPosition = centre - parentCentre + (k->pivot - glm::vec2(0.5f)) * size;
    pen += a == 0 ? size[a] + spacing : -(size[a] + spacing);
  }
}

}  // namespace kf
