#pragma once
// Where things picked up in a stage fly to on the heads-up display: the coin
// icon of the coin counter, in screen pixels (bottom-left origin).
#include <glm/glm.hpp>

namespace kf {

class IHudTargets {
 public:
  virtual glm::vec2 CoinIconScreenPoint() const = 0;

 protected:
  ~IHudTargets() = default;
};

}  // namespace kf
