#pragma once
// One key slot of the HUD: the key's colour when a key fills it, the empty
// colour and its treatment (an outline) while it is empty.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class Image;
class Shadow;

class KeyUI final : public Component {
 public:
  glm::vec4 noKeyColor{1, 1, 1, 0.35f};
  glm::vec4 keyColor{1, 0.83f, 0.36f, 1};
  Ref<Shadow> _noKeyEffect;
  Ref<Image> image;

  void Describe(FieldVisitor& f) override;
  void SetKey();
  void SetNoKey();
};

}  // namespace kf
