/*
 * Restores the saved stage number when the scene wakes and, on StartGame, either plays the level
 * here or hands over to another scene. StartGame reads the saved progress again rather than
 * relying on what Awake read.
 */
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
  // The saved level may be played in another scene (a restart after the last level was finished).
  const auto target = SceneLoad::SceneForSavedLevel(level);
  if (target.repeat) {
    SceneLoad::LoadRepeatLevel();
    return;
  }
  const auto current = SceneLoad::GetCurrentLevel();
  // Without a target level this is skipped and the level is played here. With no current level, a
  // target is loaded without comparing names.
  if (target.level && (!current || target.level->FullName != current->FullName)) {
    SceneLoad::LoadLevel(*target.level);
    return;
  }
  if (IHud* hud = hud_.get()) hud->SetNameLevel(GetNumLevel());
  SetCurrStageNumber(stage);
  LoadStage(stage);
  if (IHud* hud = hud_.get()) hud->SetStageIcons(GetStageIconParams());
}

}  // namespace kf
