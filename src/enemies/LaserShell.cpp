/*
 * On each physics step the two ends of the trail become one line cast, and what it meets goes to
 * OnHit.
 */
#include "enemies/LaserShell.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/physics/Physics.h"
#include "platform/render/TrailRenderer.h"

namespace kf {

KF_REGISTER_COMPONENT(LaserShell);

void LaserShell::Describe(FieldVisitor& f) {
  Shell::Describe(f);
  f("TrailRenderer", TrailRenderer);
}

void LaserShell::HideTrail() {
  if (kf::TrailRenderer* t = TrailRenderer.get()) t->SetEnabled(false);
}

void LaserShell::FixedUpdate() {
  if (!isChecked_ || !FaceVelocity()) return;
  kf::TrailRenderer* trail = TrailRenderer.get();
  if (!trail || trail->positionCount() == 0) return;
  CheckReflection();
  // Point 0 is the tail and the last point the head; with a single point the two coincide and the
  // line has no length.
  const Vec3 tail = trail->GetPosition(0), head = trail->GetPosition(trail->positionCount() - 1);
  RaycastHit hit;
  if (Physics::Linecast(tail, head, hit, mask_)) OnHit(hit);
}

}  // namespace kf
