#pragma once
// The flash of a ray weapon's shot: a line from the muzzle along the barrel to
// the first thing it meets (or the weapon's full range), gone after beamDuration
// seconds of game time.
#include "platform/scene/Component.h"
#include "platform/scene/Ray.h"
#include "platform/scene/Ref.h"

namespace kf {

class LineRenderer;
class RaycastWeapon;

class BeamEffect final : public Component {
 public:
  Ref<RaycastWeapon> raycastWeapon;
  Ref<LineRenderer> lineRenderer;
  float beamDuration = 0.12f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnShot(const Ray& ray);
  Routine Fade();
  int mask_ = 0;  // what the line stops at
  RoutineHandle fade_;
};

}  // namespace kf
