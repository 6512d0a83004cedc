#pragma once
// The drag-to-aim hint the level flow shows at the start of play.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "player/IAimHint.h"

namespace kf {

class DragToAim final : public Component, public IAimHint {
 public:
  static DragToAim* Singleton;
  Ref<GameObject> uiObject;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void Show() override;
  void Hide();
  // Hides after `delay` seconds of real time, whatever the time scale.
  void Hide(float delay) override;

 private:
  Routine HideAfter(float delay);
  RoutineHandle hide_;
};

}  // namespace kf
