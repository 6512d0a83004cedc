#include "platform/anim/IKSolver.h"

#include "platform/scene/GameObject.h"

namespace kf {

Animator* IKSolver::PosingAnimator() const {
  Animator* a = nullptr;
  if (Transform* bone = DrivenBone()) a = bone->gameObject().GetComponentInParent<Animator>();
  if (!a) a = gameObject().GetComponentInParent<Animator>();
  return a;
}

void IKSolver::Attach() {
  if (Animator* a = PosingAnimator()) {
    owner_ = Ref<Animator>(a);
    a->AddPostProcess(this, Ref<Component>(this));
  }
}

void IKSolver::OnEnable() { Attach(); }

void IKSolver::OnDisable() {
  if (owner_) owner_->RemovePostProcess(this);
  owner_ = nullptr;
}

void IKSolver::LateUpdate() {
  // Bones may be set after the solver was enabled, or the animator added later.
  if (PosingAnimator() != owner_.get()) {
    OnDisable();
    Attach();
  }
  if (owner_ && owner_->isActiveAndEnabled()) return;  // it runs us in its IK pass
  Solve();
}

bool IKSolver::GoalPosition(const Ref<Transform>& target, Vec3& out) const {
  if (target) {
    out = target->position();
    return true;
  }
  out = targetPosition_;
  return hasTargetPosition_;
}

}  // namespace kf
