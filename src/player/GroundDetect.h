#pragma once
// Is there ground under the hero's feet: a short capsule below `point`
// against the layers of `mask`.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace kf {

class GroundDetect final : public Component {
 public:
  static constexpr float ProbeDepth = 0.1f;

  // Layer names authored as a list ("Map", "Breakable"...), kept as bits.
  std::vector<std::string> maskLayers;
  Ref<Transform> point;
  float radius = 0.3f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;

  bool CheckDetect() const;
  int GetMask() const { return mask; }
  void SetMask(int bits) { mask = bits; }

 private:
  int mask = 0;
};

}  // namespace kf
