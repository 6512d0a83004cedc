#include "platform/anim/IKSolver.h"

#include "platform/scene/GameObject.h"

namespace kf {

void IKSolver::Attach() {
  if (Animator* a = gameObject().GetComponentInParent<Animator>()) {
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
  if (!owner_) Attach();  // the animator may have been added after us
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
