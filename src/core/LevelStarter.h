#pragma once
// Starts the level once the loading screen is gone. It stands in for the level
// menu's Play button until the menu exists; a scene holds one or the other.
#include "platform/scene/Component.h"

namespace kf {

class BaseLevel;

class LevelStarter final : public Component {
 public:
  void Describe(FieldVisitor& f) override;
  void Start() override;

 private:
  Routine StartWhenShown();
  Ref<BaseLevel> level;
};

}  // namespace kf
