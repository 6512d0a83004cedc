/*
 * Waits for the loading screen, then starts the level unless a stage is already loaded.
 */
#include "core/LevelStarter.h"

#include "core/BaseLevel.h"
#include "core/LoadingScreen.h"
#include "platform/assets/Fields.h"
#include "platform/assets/ComponentRegistry.h"

namespace kf {

KF_REGISTER_COMPONENT(LevelStarter);

void LevelStarter::Describe(FieldVisitor& f) { f("level", level); }

void LevelStarter::Start() { StartRoutine(StartWhenShown()); }

Routine LevelStarter::StartWhenShown() {
  // Without the Instance test, a scene that has no loading screen could wait forever.
  co_await WaitUntil{[] { return LoadingScreen::IsShown || !LoadingScreen::Instance; }};
  if (level && !level->CurrentStage()) level->StartGame();
}

}  // namespace kf
