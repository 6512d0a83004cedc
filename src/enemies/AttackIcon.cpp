#include "enemies/AttackIcon.h"

#include <algorithm>

#include "enemies/AttackTarget.h"
#include "enemies/EnemyMath.h"
#include "enemies/IShooter.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace kf {

KF_REGISTER_COMPONENT(AttackIcon);

void AttackIcon::Describe(FieldVisitor& f) {
  f("baseIcon", baseIcon);
  f("circleRed", circleRed);
}

void AttackIcon::Start() {
  if (baseIcon) baseIcon->SetActive(false);
}

void AttackIcon::SetActiveIcon(bool active) {
  active_ = active;
  if (!active && baseIcon) baseIcon->SetActive(false);
}

bool AttackIcon::shown() const { return baseIcon && baseIcon->activeSelf(); }

void AttackIcon::LateUpdate() {
  const AttackTarget* t = attackTarget_;
  if (!t || !baseIcon) return;
  // 1. Shown while the cycle runs past its start delay and the gun is not firing.
  const IShooter* shooter = t->Shooter();
  const bool show = active_ && t->IsAttack() && t->IsReadyToAttack() && !(shooter && shooter->IsFiring());
  if (baseIcon->activeSelf() != show) baseIcon->SetActive(show);
  // 2. On the camera's line through the anchor, at a fixed distance from the camera.
  if (t->IsReadyToAttack())
    if (Camera* cam = Camera::main()) {
      const Vec3 eye = cam->transform().position();
      const Vec3 dir = enemymath::SafeNormalize(transform().position() - eye);
      if (dir != Vec3(0.0f))
        baseIcon->transform().SetPositionAndRotation(eye + dir * CameraDistance, enemymath::LookRotation(dir));
    }
  // 3. The ring fills as the shot approaches.
  if (Image* ring = circleRed.get()) ring->SetFillAmount(std::clamp(t->ChargeFraction(), 0.0f, 1.0f));
}

}  // namespace kf
