#pragma once
// The loading screen, shown once per run of the application: the first level
// scene shows it for LoadingScreenDuration seconds, later ones hide it at once.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "core/ILoadingScreen.h"

namespace kf {

class LoadingScreen final : public Component, public ILoadingScreen {
 public:
  static LoadingScreen* Instance;
  static bool IsShown;

  Event<> OnShown;
  float LoadingScreenDuration = 0.6f;
  Ref<GameObject> LoadingScreenPanel;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool WasShown() const override { return IsShown; }
  Event<>& Shown() override { return OnShown; }

 private:
  Routine Show();
};

}  // namespace kf
