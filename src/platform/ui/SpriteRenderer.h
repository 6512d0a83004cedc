#pragma once
// A sprite standing in the 3D scene (the hearts above the hero): drawn facing
// the screen at its object's position, `size` world units large times the
// object's scale, under every canvas. Sprites draw by sortingOrder, then far
// before near. Hiding one is disabling the component.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiGeometry.h"

namespace kf {

struct UiDrawList;

class SpriteRenderer final : public Component {
 public:
  SpriteRef sprite;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec2 size{1.0f, 1.0f};  // world units
  int sortingOrder = 0;
  bool flipX = false;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

  // Every enabled sprite renderer, through the canvases' world projection.
  static void BuildAll(UiDrawList& out);

 private:
  bool listed_ = false;
};

}  // namespace kf
