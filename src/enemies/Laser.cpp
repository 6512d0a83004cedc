/*
 * While show_ is set, each LateUpdate redraws a two-point line from the muzzle to where the sight
 * line ends. The weapon's OnFire event empties the line and clears show_, and a routine restores
 * both after the delay.
 */
#include "enemies/Laser.h"

#include "enemies/SightLine.h"
#include "enemies/Weapon.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/render/LineRenderer.h"

namespace kf {

KF_REGISTER_COMPONENT(Laser);

void Laser::Describe(FieldVisitor& f) {
  f("weapon", weapon);
  f("distance", distance);
  f("notShowAfterFireTime", notShowAfterFireTime);
  f("lineRenderer", lineRenderer);
}

void Laser::Awake() {
  mask_ = SightLineMask();
  if (lineRenderer) lineRenderer->SetPositionCount(2);
  show_ = true;
  if (kf::Weapon* w = weapon.get()) w->OnFire.Add(this, &Laser::OnShot);
}

void Laser::OnDestroy() {
  if (kf::Weapon* w = weapon.get()) w->OnFire.RemoveReceiver(this);
}

// After the frame's updates: the line follows where the attack cycle turned the gun this frame.
void Laser::LateUpdate() {
  kf::Weapon* w = weapon.get();
  LineRenderer* line = lineRenderer.get();
  if (!show_ || !w || !line) return;
  const Vec3 from = w->GetPosFire();
  line->SetPositions({from, SightLineEnd(from, w->GetFireNormalize(), distance, mask_)});
}

void Laser::OnShot(const Ray&) {
  if (LineRenderer* line = lineRenderer.get()) line->SetPositionCount(0);
  show_ = false;
  // A new shot restarts the wait: with 0.5 s and shots at 0 and 0.3 s, the line returns at 0.8 s.
  // Without this the first routine would bring it back at 0.5 s.
  StopRoutine(again_);
  again_ = StartRoutine(ShowAgain());
}

Routine Laser::ShowAgain() {
  co_await WaitSeconds{notShowAfterFireTime};
  if (LineRenderer* line = lineRenderer.get()) line->SetPositionCount(2);
  show_ = true;
}

}  // namespace kf
