#pragma once
// The tutorial's pointing hand: it bobs toward what it points at, in real time
// (the game slows down while the player aims, the hand does not), and its hint
// fades in and out with it.
//
// What must stay true: the hand moves between its authored position and
// `Travel` units along `Direction` and back every `Period` seconds of real
// time, starting from the authored position each time it is shown.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace kf {

class RectTransform;

class TutorialFinger final : public Component {
 public:
  Ref<GameObject> Hand;  // the moving part (a RectTransform or a plain transform)
  glm::vec2 Direction{0.0f, -1.0f};
  float Travel = 30.0f;  // canvas units for a UI hand, world units otherwise
  float Period = 0.9f;   // seconds of real time for one bob

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // How far along the bob the hand is now (0 at rest, 1 at the far end).
  float Phase() const { return phase_; }

 private:
  void Place();
  RectTransform* rect_ = nullptr;
  glm::vec2 restUi_{0.0f};
  glm::vec3 rest_{0.0f};
  bool haveRest_ = false;
  double shownAt_ = 0;
  float phase_ = 0;
};

}  // namespace kf
