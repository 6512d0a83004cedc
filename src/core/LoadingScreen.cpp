/*
 * Hides the panel after a delay the first time and without one in later scenes, because the static
 * IsShown outlives each scene's component.
 */
#include "core/LoadingScreen.h"

#include "platform/assets/Fields.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Objects.h"

namespace kf {

KF_REGISTER_COMPONENT(LoadingScreen);

LoadingScreen* LoadingScreen::Instance = nullptr;
bool LoadingScreen::IsShown = false;

void LoadingScreen::Describe(FieldVisitor& f) {
  f("LoadingScreenDuration", LoadingScreenDuration);
  f("LoadingScreenPanel", LoadingScreenPanel);
}

void LoadingScreen::Awake() { SingletonOverwrite(Instance, this); }
void LoadingScreen::OnDestroy() { SingletonClear(Instance, this); }
void LoadingScreen::Start() { StartRoutine(Show()); }

Routine LoadingScreen::Show() {
  if (!IsShown) co_await WaitSeconds{LoadingScreenDuration};
  if (LoadingScreenPanel) LoadingScreenPanel->SetActive(false);
  // Set before the event, so a listener that asks WasShown gets true.
  IsShown = true;
  OnShown.Invoke();
}

}  // namespace kf
