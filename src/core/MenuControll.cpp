/*
 * Passes the saved level number to SceneLoad on waking; the level scene reads the saved stage
 * itself.
 */
#include "core/MenuControll.h"

#include "core/SceneLoad.h"
#include "core/StaticGameObserver.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"

namespace kf {

KF_REGISTER_COMPONENT(MenuControll);

void MenuControll::Awake() {
  int level = 1, stage = 0;
  StaticGameObserver::LoadStartProgress(level, stage);
  SceneLoad::LoadSavedLevel(level);
}

}  // namespace kf
