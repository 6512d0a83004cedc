#pragma once
// Graphic effects drawn under the graphic on the same object: Shadow draws
// its mesh once more, offset by effectDistance in effectColor; Outline draws
// it four times around (left, right, up, down). The colour's alpha multiplies
// the graphic's own. Switch the component on and off to show the treatment.
#include "platform/scene/Component.h"
#include "platform/ui/UiGeometry.h"

namespace kf {

class Shadow : public Component {
 public:
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{2.0f, -2.0f};  // canvas units
  void Describe(FieldVisitor& f) override;
  // Offsets (canvas units) at which the copies are drawn.
  virtual int Copies(glm::vec2 out[4]) const {
    out[0] = effectDistance;
    return 1;
  }
};

class Outline final : public Shadow {
 public:
  int Copies(glm::vec2 out[4]) const override {
    glm::vec2 d = glm::abs(effectDistance);
    out[0] = {d.x, 0}, out[1] = {-d.x, 0}, out[2] = {0, d.y}, out[3] = {0, -d.y};
    return 4;
  }
};

}  // namespace kf
