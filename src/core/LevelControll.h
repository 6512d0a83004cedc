#pragma once
// The controller of an authored level: its number comes from the scene's name.
#include "core/BaseLevel.h"

namespace kf {

class LevelControll final : public BaseLevel {
 public:
  void Awake() override;
  void StartGame() override;
  int GetNumLevel() const override;
  void CallLoadStage() override { AttachStageAndRespawn(); }
};

}  // namespace kf
