#pragma once
// One box of a stage's geometry as tools/stagegen authors it: its surface kind,
// its size and the materials the colour scheme gives it.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace kf {

class StageBlock final : public Component {
 public:
  std::string kind;  // "Floor", "Wall", "Ceiling", "Balk", "Window", "Border", "Background"...
  glm::vec3 size{1.0f};
  std::vector<std::string> materials;

  void Describe(FieldVisitor& f) override;
  // Slot -1: the single material. A slot the block does not have is logged and left alone.
  void SetMaterial(const std::string& material, int slot);
};

}  // namespace kf
