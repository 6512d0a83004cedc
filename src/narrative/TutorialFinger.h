#pragma once
// The tutorial's pointing hand: it bobs toward what it points at, in real time
// (the game slows down while the player aims, the hand does not), and its hint
// fades in and out with it.
//
// What must stay true: the hand moves between its authored position and
// `Travel` units along `Direction` and back every `Period` seconds of real
// time, starting from the authored position each time it is shown. A hand on
// a world-space canvas, and its `Hint`, stay fully inside the screen's safe
// area wherever the camera puts them (see HintFit.h), below the HUD's top row:
// the hand is pushed inside, the hint goes to the hand's side with room.
// While the stage is covered (the pause menu, the failure panel after a death,
// the stage-complete and chest screens) the hand and its hint step aside: they
// would point into a stage the player cannot touch, through the screen's
// translucent backdrop, peeking out beside its panel.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class IHudCover;
class ILevelRun;
class RectTransform;

class TutorialFinger final : public Component {
 public:
  Ref<GameObject> Hand;  // the moving part (a RectTransform or a plain transform)
  glm::vec2 Direction{0.0f, -1.0f};
  float Travel = 30.0f;  // canvas units for a UI hand, world units otherwise
  float Period = 0.9f;   // seconds of real time for one bob
  Ref<GameObject> Hint;  // the hint beside a UI hand (optional)

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  // After the camera has followed the hero for this frame (or one frame late at worst).
  void LateUpdate() override;

  // How far along the bob the hand is now (0 at rest, 1 at the far end).
  float Phase() const { return phase_; }
  // Which side of the hand the hint stands on: 0 authored, 1 mirrored left to
  // right, 2 top to bottom, 3 both.
  int HintSide() const { return side_; }

 private:
  void Place();
  void FitOnScreen();
  // Hand and hint hidden while the stage is covered, shown again after.
  void FollowPause();
  ServiceRef<IHudCover> hud_;
  ServiceRef<ILevelRun> run_;
  bool pausedAway_ = false;
  RectTransform* rect_ = nullptr;
  RectTransform* hintRect_ = nullptr;
  glm::vec2 restUi_{0.0f};
  glm::vec2 hintRest_{0.0f};
  glm::vec2 handShift_{0.0f};  // canvas units that keep the hand on screen
  int side_ = 0;
  glm::vec3 rest_{0.0f};
  bool haveRest_ = false;
  double shownAt_ = 0;
  float phase_ = 0;
};

}  // namespace kf
