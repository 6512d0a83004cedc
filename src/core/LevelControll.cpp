#include "core/LevelControll.h"

#include "ui/IHud.h"
#include "core/SceneLoad.h"
#include "core/StaticGameObserver.h"
#include "platform/assets/ComponentRegistry.h"

namespace kf {

KF_REGISTER_COMPONENT(LevelControll);

void LevelControll::Awake() {
  BaseLevel::Awake();
  int level = 1, stage = 0;
  StaticGameObserver::LoadStartProgress(level, stage);
  SetCurrStageNumber(stage);
}

int LevelControll::GetNumLevel() const {
  auto cur = SceneLoad::GetCurrentLevel();
  return cur ? cur->NumerLevel : 0;
}

void LevelControll::StartGame() {
  int level = 1, stage = 0;
  StaticGameObserver::LoadStartProgress(level, stage);
  const auto& levels = SceneLoad::GetListLevels();
  if (level > static_cast<int>(levels.size())) {
    SceneLoad::LoadRepeatLevel();
    return;
  }
  if (level != GetNumLevel()) {
    for (auto& l : levels)
      if (l.NumerLevel == level) {
        SceneLoad::LoadLevel(l);
        return;
      }
  }
  if (IHud* hud = hud_.get()) hud->SetNameLevel(GetNumLevel());
  SetCurrStageNumber(stage);
  LoadStage(stage);
  if (IHud* hud = hud_.get()) hud->SetStageIcons(GetStageIconParams());
}

}  // namespace kf
