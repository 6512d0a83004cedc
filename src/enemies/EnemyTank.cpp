#include "enemies/EnemyTank.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Objects.h"

namespace kf {

KF_REGISTER_COMPONENT(EnemyTank);
KF_REGISTER_COMPONENT(EnemyRobot);

void GiveDeadMaterial(Transform* hat, const AssetRef<Material>& deadMaterial) {
  if (!hat || !deadMaterial) return;
  for (Renderer* r : hat->gameObject().GetComponentsInChildren<Renderer>(true)) r->SetSharedMaterial(deadMaterial);
}

void EnemyTank::Describe(FieldVisitor& f) {
  Enemy::Describe(f);
  f("hat", hat);
}

void EnemyTank::OnTakeDamageHandler(int damage) {
  // 1. The knock-down every enemy takes.
  Enemy::OnTakeDamageHandler(damage);
  // 2. A tank that has been down never shoots again.
  attackTarget.StopAttack();
  // 3.
  ThrowHat();
  // 4. A lethal hit leaves the body lying for good: nothing to get up from.
  if (IsDead()) return;
  StopRoutine(lie_);
  lie_ = StartRoutine(Lie(layDuration));
}

void EnemyTank::ThrowHat() {
  Transform* h = hat.get();
  if (!h) return;
  // The hat leaves with the stage it lies in: under the tank's own parent, not the scene root.
  h->SetParent(transform().parent());
  if (Rigidbody* rb = h->gameObject().GetComponent<Rigidbody>()) {
    rb->SetIsKinematic(false);
    rb->AddForce(Vec3(0, HatImpulse, 0), ForceMode::Impulse);
  }
  const int layer = Layers::NameToLayer("EnemyDeadParts");
  if (layer >= 0) h->gameObject().SetLayerRecursively(layer);
  Destroy(&h->gameObject(), DestroyDelay);
  hat = Ref<Transform>();
}

void EnemyTank::KeepLoosePartsOn() {
  if (Transform* h = hat.get())
    if (Rigidbody* rb = h->gameObject().GetComponent<Rigidbody>()) Destroy(rb);
}

Routine EnemyTank::Lie(float duration) {
  lay = true;
  Invincible = true;
  co_await WaitSeconds{duration};
  // GotUp (the end of the get-up animation) clears Invincible and lay.
  if (Health > 0) GetUp();
}

void EnemyTank::Die() {
  if (!IsDead()) GiveDeadMaterial(hat.get(), deadMaterial);
  Enemy::Die();
}

void EnemyRobot::Describe(FieldVisitor& f) {
  Enemy::Describe(f);
  f("hat", hat);
}

void EnemyRobot::Die() {
  if (!IsDead()) GiveDeadMaterial(hat.get(), deadMaterial);
  Enemy::Die();
}

}  // namespace kf
