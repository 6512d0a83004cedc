#pragma once
// The charge circle beside an attacking enemy. It shows while the cycle runs,
// its start delay has passed and the gun is not firing; it sits on the line from
// the camera through its anchor at a fixed distance from the camera (so it keeps
// one size on screen, wherever the enemy stands), and its red ring fills as the
// shot approaches.
//
// What must stay true: the ring is empty at the start of each cycle and full
// when the shot is due; a hidden icon (a dead enemy's) never shows again.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class AttackTarget;
class Image;

class AttackIcon final : public Component {
 public:
  static constexpr float CameraDistance = 13.0f;

  Ref<GameObject> baseIcon;
  Ref<Image> circleRed;

  void Describe(FieldVisitor& f) override;
  void Start() override;
  void LateUpdate() override;

  void SetActiveIcon(bool active);
  void SetAttackTarget(AttackTarget* target) { attackTarget_ = target; }
  bool shown() const;

 private:
  AttackTarget* attackTarget_ = nullptr;  // the owning enemy's; this icon is its child and goes with it
  bool active_ = true;
};

}  // namespace kf
