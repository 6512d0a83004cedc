#pragma once
// The look of a settings toggle (a language, a sound switch): the checkmark
// shows exactly while it is on, and an off toggle is drawn faded.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class CanvasGroup;
class Toggle;

class LocalizedToggle final : public Component {
 public:
  Ref<GameObject> _checkmark;
  Ref<CanvasGroup> _canvasGroup;
  float _disabledToggleCanvasAlpha = 0.5f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Apply();

 private:
  void OnValue(bool) { Apply(); }
  Ref<Toggle> _toggle;
};

}  // namespace kf
