#pragma once
// The start scene's only job: forward the player to the saved level's scene,
// or to the repeat scene once the saved level is past the last authored one.
#include "platform/scene/Component.h"

namespace kf {

class MenuControll final : public Component {
 public:
  void Awake() override;
};

}  // namespace kf
