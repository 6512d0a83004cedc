/*
 * Takes a wall down once and, for a blow with an explosion, throws its pieces. Disappear() is the
 * shared gate: it sets broken_ and switches off the authored lists, and both HideWall() and
 * Break() go through it, so a Break() after HideWall() does nothing. Break() then releases the
 * pieces, starts the timer for their colliders and raises OnBreak last.
 */
#include "enemies/BreakableWall.h"

#include "audio/IAudioCues.h"
#include "audio/IVibration.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Objects.h"

namespace kf {

KF_REGISTER_COMPONENT(BreakableWall);

void BreakableWall::Describe(FieldVisitor& f) {
  f("_collider", _collider);
  f("_rigidbodies", _rigidbodies);
  f("_colliders", _colliders);
  f("_disableBehavioursOnBreak", _disableBehavioursOnBreak);
  f("_disableObjectsOnBreak", _disableObjectsOnBreak);
  f("_disableRenderersOnBreak", _disableRenderersOnBreak);
  f("_disableCollidersOnBreak", _disableCollidersOnBreak);
}

void BreakableWall::Awake() {
  audio_ = Services().Ref<IAudioCues>();
  vibration_ = Services().Ref<IVibration>();
}

void BreakableWall::OnDestroy() {
  // Debris left the wall's tree when it flew; it goes with the wall.
  if (broken_) ClearDebris();
}

// Returns true just for the call that takes the wall down, which is how Break() runs its effects
// once.
bool BreakableWall::Disappear() {
  // 1-2.
  if (broken_) return false;
  broken_ = true;
  // 3.
  for (auto& b : _disableBehavioursOnBreak)
    if (b) b->SetEnabled(false);
  for (auto& c : _disableCollidersOnBreak)
    if (c) c->SetEnabled(false);
  for (auto& r : _disableRenderersOnBreak)
    if (r) r->SetEnabled(false);
  for (auto& o : _disableObjectsOnBreak)
    if (o) o->SetActive(false);
  return true;
}

void BreakableWall::HideWall() { Disappear(); }

void BreakableWall::Break(const glm::vec3& explosionPosition, float impulse, float radius) {
  if (!Disappear()) return;
  // 4. The debris flies from the blow.
  for (auto& rb : _rigidbodies) {
    Rigidbody* b = rb.get();
    if (!b) continue;
    // Detached first, so a piece that sat under an object switched off above can still be active
    // and move on its own.
    b->transform().SetParent(nullptr);
    b->gameObject().SetActive(true);
    // A kinematic body ignores forces, so this must come before the impulse.
    b->SetIsKinematic(false);
    b->AddExplosionForce(impulse, explosionPosition, radius, 0.0f, ForceMode::Impulse);
  }
  // 5. The pieces collide once they are apart.
  StartRoutine(EnableDebrisColliders());
  // 6-7.
  if (IVibration* v = vibration_.get()) v->Vibrate(BreakVibrationMs);
  if (IAudioCues* a = audio_.get()) a->PlayWallBreakSound();
  // 8.
  OnBreak.Invoke(*this);
}

Routine BreakableWall::EnableDebrisColliders() {
  // Real time, so a change of game speed neither stretches nor shortens the wait.
  co_await WaitRealtime{DebrisCollideDelay};
  for (auto& c : _colliders)
    if (c) c->SetEnabled(true);
}

void BreakableWall::ClearDebris() {
  for (auto& rb : _rigidbodies)
    if (Rigidbody* b = rb.get()) Destroy(&b->gameObject());
}

glm::vec3 BreakableWall::GetCenter() const {
  if (const kf::Collider* c = _collider.get()) return c->bounds().center;
  return transform().position();
}

void BreakableWall::BreakWallTest() { Break(GetCenter() - glm::vec3(1, 0, 0), 100.0f, 2.0f); }

}  // namespace kf
