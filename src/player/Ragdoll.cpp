/*
 * Hands a character's bones from animation to physics and keeps the loose bodies inside the
 * stage's depth. Awake gathers the bodies and makes them kinematic; SetForceRigidbody or AddForce
 * then releases them, through the RagdollRig on the same object when there is one, otherwise body
 * by body. FixedUpdate corrects depth only while Simulating holds.
 */
#include "player/Ragdoll.h"

#include <algorithm>

#include "core/ILevelRun.h"
#include "platform/anim/RagdollRig.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace kf {

KF_REGISTER_COMPONENT(Ragdoll);

void Ragdoll::Describe(FieldVisitor& f) {
  f("rigidbodies", rigidbodies);
  f("objects", objects);
  f("Hips", Hips);
  f("Spine2", Spine2);
  f("Spine2IK", Spine2IK);
}

void Ragdoll::Awake() {
  run_ = Services().Ref<ILevelRun>();
  rig_ = Ref<RagdollRig>(gameObject().GetComponent<RagdollRig>());
  // Authored bodies win, then the rig's, then those found among the children. An empty objects
  // list is filled from the result, so this must come first.
  if (rigidbodies.empty()) {
    if (RagdollRig* rig = rig_.get(); rig && !rig->bodies.empty()) rigidbodies = rig->bodies;
    else
      for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>(true)) rigidbodies.emplace_back(rb);
  }
  if (objects.empty())
    for (auto& rb : rigidbodies)
      if (rb) objects.emplace_back(&rb->gameObject());
  // The animation drives the bones until something takes the body over.
  for (auto& rb : rigidbodies)
    if (rb) rb->SetIsKinematic(true);
  if (!Hips) {
    if (RagdollRig* rig = rig_.get()) Hips = Ref<Transform>(rig->hipsBone());
  }
}

bool Ragdoll::Simulating() const {
  if (const RagdollRig* rig = rig_.get()) return rig->active();
  if (!simulating_) return false;
  // Without a rig the flag alone is not enough: once the bodies are all kinematic again, nothing
  // is simulating.
  for (const auto& rb : rigidbodies)
    if (rb && !rb->isKinematic()) return true;
  return false;
}

void Ragdoll::TakeOverBodies() {
  simulating_ = true;
  for (auto& rb : rigidbodies)
    if (rb) rb->SetIsKinematic(false);
}

void Ragdoll::SetForceRigidbody(const Rigidbody& source) {
  if (RagdollRig* rig = rig_.get()) {
    rig->TakeOver(source);
    return;
  }
  TakeOverBodies();
  for (auto& rb : rigidbodies)
    if (rb) {
      rb->SetVelocity(source.velocity());
      rb->SetAngularVelocity(source.angularVelocity());
    }
}

void Ragdoll::AddForce(const Vec3& force) {
  // An idle rig gets the impulse as part of its takeover; with an active one each body receives
  // the full force, not a share.
  if (RagdollRig* rig = rig_.get(); rig && !rig->active()) {
    rig->TakeOverWithImpulse(force);
    return;
  }
  if (!rig_) TakeOverBodies();
  for (auto& rb : rigidbodies)
    if (rb) rb->AddForce(force, ForceMode::Impulse);
}

void Ragdoll::SetMask(int layer) {
  if (layer < 0 || layer > 31) return;
  for (auto& o : objects)
    if (o) o->SetLayer(layer);
}

void Ragdoll::ZeroVelocity() {
  for (auto& rb : rigidbodies)
    if (rb) {
      rb->SetVelocity(Vec3(0.0f));
      rb->SetAngularVelocity(Vec3(0.0f));
    }
}

void Ragdoll::FixedUpdate() {
  if (!Simulating()) return;
  const ILevelRun* run = run_.get();
  const std::optional<glm::vec2> depth = run ? run->StageDepth() : std::nullopt;
  if (!depth) return;
  for (auto& rb : rigidbodies) {
    Rigidbody* b = rb.get();
    if (!b || b->isKinematic()) continue;
    Vec3 p = b->position();
    // With depth (-1, 1), z = 1.4 becomes 1 and z = 0.5 is left unwritten. Velocity is not
    // touched, and std::clamp needs x no greater than y.
    const float z = std::clamp(p.z, depth->x, depth->y);
    if (z == p.z) continue;
    p.z = z;
    b->SetPosition(p);
  }
}

}  // namespace kf
