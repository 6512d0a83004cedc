#pragma once
// Lines up the active children of a rect in a row (HorizontalLayoutGroup) or a
// column (VerticalLayoutGroup), each at its own size, with padding, spacing
// and an alignment of the whole line inside the rect. Icons instantiated under
// a parent at run time (the stage strip, the page dots) line up by themselves.
// Positions are applied every LateUpdate, so children added or hidden during
// the frame are in place when it is drawn.
#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLayout.h"

namespace kf {

class LayoutGroup : public Component {
 public:
  glm::vec4 padding{0};  // left, bottom, right, top
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::MiddleCenter;
  bool reverseArrangement = false;

  void Describe(FieldVisitor& f) override;
  void LateUpdate() override { Arrange(); }
  // Places the children now.
  void Arrange();

 protected:
  explicit LayoutGroup(int axis) : axis_(axis) {}

 private:
  int axis_;
};

class HorizontalLayoutGroup final : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(0) {}
};

class VerticalLayoutGroup final : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(1) {}
};

}  // namespace kf
