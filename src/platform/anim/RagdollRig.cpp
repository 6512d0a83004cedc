/*
 * Switches a character's rigid bodies between following the animation and falling freely. Awake
 * makes them kinematic; a TakeOver variant stops the animator and solvers, then frees the bodies
 * with a starting motion; Release freezes them again. Release is also hooked to RagdollGetUp's
 * getUpStarted event, so getting up ends the ragdoll without a direct call. The solvers stay off
 * after Release until EnableSolvers is called.
 */
#include "platform/anim/RagdollRig.h"

#include "platform/anim/HumanoidRig.h"
#include "platform/anim/IKSolver.h"
#include "platform/anim/RagdollGetUp.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace kf {

void RagdollRig::Describe(FieldVisitor& f) {
  f("bodies", bodies);
  f("hips", hips);
}

void RagdollRig::CollectBodies() {
  // Empty references are dropped first; the children are searched only when nothing is left, so an
  // authored list is kept as it is.
  std::erase_if(bodies, [](const Ref<Rigidbody>& b) { return !b; });
  if (!bodies.empty()) return;
  for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>(true)) bodies.push_back(Ref<Rigidbody>(rb));
}

void RagdollRig::Awake() {
  CollectBodies();
  // The animation drives the bones until something knocks the body over.
  for (auto& b : bodies)
    if (b) b->SetIsKinematic(true);
  if (auto* g = gameObject().GetComponent<RagdollGetUp>()) {
    getUp_ = Ref<RagdollGetUp>(g);
    g->getUpStarted.Add(this, &RagdollRig::Release);
  }
}

void RagdollRig::OnDestroy() {
  // Pairs with the Add in Awake, so the event keeps no handler to a destroyed rig.
  if (getUp_) getUp_->getUpStarted.Remove(this, &RagdollRig::Release);
}

Transform* RagdollRig::hipsBone() const {
  if (hips) return hips.get();
  auto* rig = gameObject().GetComponentInChildren<HumanoidRig>(true);
  if (!rig) rig = gameObject().GetComponentInParent<HumanoidRig>();
  return rig ? rig->hips.get() : nullptr;
}

void RagdollRig::StopAnimation() {
  Animator* a = gameObject().GetComponent<Animator>();
  if (!a) a = gameObject().GetComponentInParent<Animator>();
  if (!a) a = gameObject().GetComponentInChildren<Animator>();
  if (a && a->enabled()) a->SetEnabled(false);
  // With the animator off, solvers would run on their own and fight the bodies.
  for (IKSolver* s : gameObject().GetComponentsInChildren<IKSolver>())
    if (s->enabled()) {
      s->SetEnabled(false);
      // Only solvers found enabled are remembered, so EnableSolvers leaves alone those that were
      // already off, and a second takeover adds no duplicates.
      stoppedSolvers_.push_back(Ref<IKSolver>(s));
    }
}

void RagdollRig::TakeOver(const Vec3& velocity, const Vec3& angularVelocity) {
  Transform* h = hipsBone();
  TakeOver(velocity, angularVelocity, h ? h->position() : transform().position());
}

void RagdollRig::TakeOver(const Vec3& velocity, const Vec3& angularVelocity, const Vec3& pivot) {
  CollectBodies();
  StopAnimation();
  active_ = true;
  for (auto& b : bodies) {
    if (!b) continue;
    b->SetIsKinematic(false);
    b->WakeUp();
    // The whole body turns as one about the pivot: each part moves as that
    // point of the turning body would, so the joints start unstrained.
    b->SetVelocity(velocity + glm::cross(angularVelocity, b->worldCenterOfMass() - pivot));
    b->SetAngularVelocity(angularVelocity);
  }
}

void RagdollRig::TakeOver(const Rigidbody& source) {
  TakeOver(source.velocity(), source.angularVelocity(), source.worldCenterOfMass());
}

void RagdollRig::TakeOverWithImpulse(const Vec3& impulse) {
  CollectBodies();
  StopAnimation();
  active_ = true;
  for (auto& b : bodies) {
    if (!b) continue;
    b->SetIsKinematic(false);
    b->WakeUp();
    // Each body gets the whole impulse, not a share: 10 adds 5 to the speed of a part of mass 2,
    // but only 1 to one of mass 10.
    b->AddForce(impulse, ForceMode::Impulse);
  }
}

void RagdollRig::ZeroVelocity() {
  for (auto& b : bodies)
    if (b) {
      b->SetVelocity(Vec3(0.0f));
      b->SetAngularVelocity(Vec3(0.0f));
    }
}

void RagdollRig::Release() {
  CollectBodies();
  // Clears the motion of the fall before the bodies turn kinematic, so none of it is left over for
  // the next takeover.
  ZeroVelocity();
  for (auto& b : bodies)
    if (b) b->SetIsKinematic(true);
  active_ = false;
}

void RagdollRig::EnableSolvers() {
  for (auto& s : stoppedSolvers_)
    if (s) s->SetEnabled(true);
  stoppedSolvers_.clear();
}

KF_REGISTER_COMPONENT(RagdollRig);

}  // namespace kf
