/*
 * Draws a ray weapon's shot as a two-point line and blanks it when a timer runs out. The weapon's
 * OnFire event drives it: the handler lays the line and starts the Fade() routine that empties it.
 */
#include "enemies/BeamEffect.h"

#include "enemies/RaycastWeapon.h"
#include "enemies/SightLine.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/render/LineRenderer.h"

namespace kf {

KF_REGISTER_COMPONENT(BeamEffect);

void BeamEffect::Describe(FieldVisitor& f) {
  f("raycastWeapon", raycastWeapon);
  f("lineRenderer", lineRenderer);
  f("beamDuration", beamDuration);
}

void BeamEffect::Awake() {
  mask_ = SightLineMask();
  if (lineRenderer) lineRenderer->SetPositionCount(0);
  if (RaycastWeapon* w = raycastWeapon.get()) w->OnFire.Add(this, &BeamEffect::OnShot);
}

void BeamEffect::OnDestroy() {
  if (RaycastWeapon* w = raycastWeapon.get()) w->OnFire.RemoveReceiver(this);
}

void BeamEffect::OnShot(const Ray&) {
  RaycastWeapon* w = raycastWeapon.get();
  LineRenderer* line = lineRenderer.get();
  if (!w || !line) return;
  const Vec3 from = w->GetPosFire();
  line->SetPositions({from, SightLineEnd(from, w->GetFireNormalize(), w->Distance, mask_)});
  // A second shot within beamDuration cancels the first one's timer, which would otherwise blank
  // the new beam early.
  StopRoutine(fade_);
  fade_ = StartRoutine(Fade());
}

Routine BeamEffect::Fade() {
  co_await WaitSeconds{beamDuration};
  if (LineRenderer* line = lineRenderer.get()) line->SetPositionCount(0);
}

}  // namespace kf
