/*
 * Flies a projectile and finds its hits with a ray cast on each physics step. Awake prepares the
 * layer mask and the body and joins the ShellController; FixedUpdate then waits until StartFly
 * sets isChecked_. From there a step turns the body along its flight, gives the hero a chance to
 * swat it, and casts ahead; OnHit bounces the shell or passes the damage on and destroys it. Both
 * ways of turning the shell back set reflected_, which nothing here clears.
 */
#include "enemies/Shell.h"

#include "enemies/EnemyMath.h"
#include "enemies/ShellController.h"
#include "enemies/ShotResolver.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "player/IHeroTarget.h"

namespace kf {

KF_REGISTER_COMPONENT(Shell);

void ShellData::Describe(FieldVisitor& f) {
  f("Phys", Phys);
  f("Velocity", Velocity);
  f("Mask", Mask);
}

void Shell::Describe(FieldVisitor& f) {
  f("shellData", shellData);
  f("trailPS", trailPS);
  f("impactFX", impactFX);
  f("PushForce", PushForce);
  f("Damage", Damage);
}

void Shell::Awake() {
  hero_ = Services().Ref<IHeroTarget>();
  mask_ = 0;
  // One bit per layer: layers 8 and 9 give 256 | 512 = 768. An unknown name is logged and skipped,
  // so the shell passes through that layer but still hits the others.
  for (const auto& n : shellData.Mask) {
    const int l = Layers::NameToLayer(n);
    if (l >= 0) mask_ |= 1 << l;
    else Log::Error("Shell on \"", gameObject().name, "\": unknown layer \"", n, "\" in its mask");
  }
  // A body assigned in the fields wins; the one on the shell's own object is only the fallback.
  if (!shellData.Phys) shellData.Phys = Ref<Rigidbody>(gameObject().GetComponent<Rigidbody>());
  if (auto* controller = Services().FindService<ShellController>()) controller->Add(*this);
}

Rigidbody* Shell::body() const { return shellData.Phys.get(); }
Vec3 Shell::velocity() const { return body() ? body()->velocity() : Vec3(0.0f); }
void Shell::SetVelocity(const Vec3& v) {
  if (Rigidbody* b = body()) b->SetVelocity(v);
}

void Shell::SetParamsRigidbody() {
  Rigidbody* b = body();
  if (!b) return;
  b->SetIsKinematic(false);
  b->SetUseGravity(false);
  b->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
}

void Shell::StartFly(const Vec3& normalize) {
  isChecked_ = true;
  SetVelocity(normalize * shellData.Velocity);
}

void Shell::DestroyShell() {
  isChecked_ = false;
  if (impactFX) {
    // The burst outlives the shell: it stays where the shell ended and goes once it has played.
    impactFX->transform().SetParent(transform().parent());
    impactFX->Play();
    Destroy(&impactFX->gameObject(), 1.5f);
  }
  Destroy(&gameObject());
}

void Shell::HideTrail() {
  if (trailPS) trailPS->Stop();
}

// Uses the stage's shared generator when there is a controller, else the shell's own, whose fixed
// seed gives the same sequence in each shell. The distribution leaves out its upper bound, so the
// bound is the next float above 1 to let 1 itself come up.
float Shell::Random01() {
  if (auto* controller = Services().FindService<ShellController>()) return controller->Random01();
  return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(ownRandom_);
}

bool Shell::FaceVelocity() {
  Rigidbody* b = body();
  if (!b) return false;
  const Vec3 v = b->velocity();
  // A body almost at rest has no direction to look along, so it keeps its last rotation.
  if (glm::length(v) > 1e-4f) b->SetRotation(enemymath::LookRotation(v));
  return true;
}

// Needs a body: FixedUpdate calls this only after FaceVelocity has found one.
void Shell::CheckReflection() {
  IHeroTarget* hero = hero_.get();
  if (reflected_ || !hero) return;
  const Vec3 p = transform().position();
  const float r = glm::length(hero->Position() - p);
  const Vec3 a = enemymath::SafeNormalize(velocity());
  const Vec3 b = enemymath::SafeNormalize(hero->Velocity());
  // The dot product of the two directions is -1 when they fly straight at each other and 1 when
  // they fly the same way, so a value below the hero's limit counts as head-on.
  if (r > hero->ProjectileReflectionRadius() || !(glm::dot(a, b) < hero->MinVelDotForReflection())) return;
  hero->SwatShell();
  Rigidbody* rb = body();
  // The old speed is cleared first so that the impulse alone sets the way back; `a` still holds
  // the direction flown before that.
  rb->SetVelocity(Vec3(0.0f));
  rb->SetUseGravity(true);
  rb->AddForce(-SwatImpulse * a, ForceMode::Impulse);
  // Without the Player bit the ray no longer stops at the hero, so the falling shell cannot end on
  // the one who swatted it.
  DropPlayerFromMask();
  HideTrail();
  reflected_ = true;
}

void Shell::DropPlayerFromMask() {
  const int player = Layers::NameToLayer("Player");
  if (player >= 0) mask_ &= ~(1 << player);
}

bool Shell::OnHit(const RaycastHit& hit) {
  GameObject* go = hit.gameObject();
  IHeroTarget* hero = go ? go->GetComponent<IHeroTarget>() : nullptr;
  if (hero && hero->BulletProof()) {
    // Flying straight at an enemy, the hero is bullet-proof: the shell bounces back, faster.
    const float turn = Random01() > 0.5f ? BounceDegrees : -BounceDegrees;
    // The shell's default speed of 14 comes back as 42, 30 degrees off the way it came.
    SetVelocity(enemymath::RotateXY(-velocity(), turn) * BounceSpeedUp);
    reflected_ = true;
    OnBounced();
    return false;
  }
  if (!reflected_) ShotResolver::Resolver(hit, PushForce, Damage);
  DestroyShell();
  return true;
}

void Shell::FixedUpdate() {
  if (!isChecked_ || !FaceVelocity()) return;
  CheckReflection();
  // Read again because a swat may just have changed the velocity.
  const Vec3 v = velocity();
  const float speed = glm::length(v);
  if (speed < 1e-4f) return;
  // Two steps ahead: a fast shell never passes through a thin wall between two steps.
  RaycastHit hit;
  if (Physics::Raycast(transform().position(), v / speed, hit, speed * Time::fixedDeltaTime() * 2.0f, mask_))
    OnHit(hit);
}

}  // namespace kf
