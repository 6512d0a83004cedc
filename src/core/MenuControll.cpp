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
  const auto& levels = SceneLoad::GetListLevels();
  if (level > static_cast<int>(levels.size())) {
    SceneLoad::LoadRepeatLevel();
    return;
  }
  if (level < 1 || levels.empty()) {
    Log::Error("the build has no level scenes to start");
    return;
  }
  SceneLoad::LoadLevel(levels[static_cast<std::size_t>(level - 1)]);
}

}  // namespace kf
