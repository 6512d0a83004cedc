#pragma once
// The aiming laser: a thin line from the muzzle along the barrel to the first
// thing it meets, so the player sees where a gun points. It blinks off after
// each shot for notShowAfterFireTime seconds of game time.
#include "platform/scene/Component.h"
#include "platform/scene/Ray.h"
#include "platform/scene/Ref.h"

namespace kf {

class LineRenderer;
class Weapon;

class Laser final : public Component {
 public:
  Ref<kf::Weapon> weapon;
  float distance = 30.0f;
  float notShowAfterFireTime = 0.5f;
  Ref<LineRenderer> lineRenderer;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  bool show() const { return show_; }

 private:
  void OnShot(const Ray& ray);
  Routine ShowAgain();
  bool show_ = false;
  int mask_ = 0;  // what the line stops at
  RoutineHandle again_;
};

}  // namespace kf
