/*
 * Takes an animator's bones from the pose a ragdoll left them in back to the animated pose.
 * StartGetUp records that pose, picks a state and plays it; from then on the animator calls
 * OnAnimatorPosed, which pulls each freshly animated bone back towards its record by a shrinking
 * amount. This works only while the component is registered as a post-process, so OnEnable or
 * StartGetUp attaches it and OnDisable detaches it and drops a running blend.
 */
#include "platform/anim/RagdollGetUp.h"

#include <algorithm>
#include <functional>

#include "platform/anim/HumanoidRig.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace kf {

void RagdollGetUp::Describe(FieldVisitor& f) {
  f("blendTime", blendTime);
  f("getUpState", getUpState);
  f("getUpFaceDownState", getUpFaceDownState);
  f("hips", hips);
}

Animator* RagdollGetUp::FindAnimator() const {
  if (Animator* a = gameObject().GetComponent<Animator>()) return a;
  if (Animator* a = gameObject().GetComponentInParent<Animator>()) return a;
  return gameObject().GetComponentInChildren<Animator>(true);
}

void RagdollGetUp::OnEnable() {
  if (Animator* a = FindAnimator()) {
    attached_ = Ref<Animator>(a);
    a->AddPostProcess(this, Ref<Component>(this));
  }
}

void RagdollGetUp::OnDisable() {
  if (attached_) attached_->RemovePostProcess(this);
  attached_ = nullptr;
  blending_ = false;
}

bool RagdollGetUp::StartGetUp() {
  Animator* a = attached_ ? attached_.get() : FindAnimator();
  if (!a) {
    Log::Error(gameObject().name, ": RagdollGetUp has no animator to hand the body back to");
    return false;
  }
  if (!attached_) {
    attached_ = Ref<Animator>(a);
    a->AddPostProcess(this, Ref<Component>(this));
  }
  // Must come before the pose is saved: RagdollRig::Release runs inside this call and stops the
  // bodies.
  getUpStarted.Invoke();  // the ragdoll makes its bodies kinematic again

  // The lying pose: every transform under the animator, as the ragdoll left it.
  saved_.clear();
  // Walks parents before children and leaves out the animator's own transform, so the blend never
  // moves the character's root.
  std::function<void(Transform&)> save = [&](Transform& t) {
    for (Transform* c : t.children()) {
      saved_.push_back({Ref<Transform>(c), c->localRotation(), c->localPosition()});
      save(*c);
    }
  };
  save(a->transform());

  Transform* h = hips.get();
  if (!h)
    if (auto* rig = a->gameObject().GetComponentInChildren<HumanoidRig>(true)) h = rig->hips.get();
  savedHips_ = Ref<Transform>(h);
  // Face down: the belly (the hips' forward) points at the floor.
  faceDown_ = h && glm::dot(h->forward(), Vec3(0, 1, 0)) < 0;

  if (!a->enabled()) a->SetEnabled(true);
  const std::string& state = faceDown_ && !getUpFaceDownState.empty() ? getUpFaceDownState : getUpState;
  a->Play(state);
  elapsed_ = 0;
  blending_ = true;
  return true;
}

void RagdollGetUp::OnAnimatorPosed(Animator&, float dt) {
  if (!blending_) return;
  elapsed_ += dt;
  float t = blendTime > 0 ? std::clamp(elapsed_ / blendTime, 0.0f, 1.0f) : 1.0f;
  // With blendTime 0.6 and 0.15 seconds elapsed, t is 0.25 and w is about 0.16, so the lying pose
  // still dominates.
  const float w = t * t * (3 - 2 * t);  // eases out of the lying pose and into the animation
  for (auto& s : saved_) {
    Transform* b = s.bone.get();
    if (!b) continue;
    b->SetLocalRotation(glm::slerp(s.rotation, b->localRotation(), w));
    if (b == savedHips_.get()) b->SetLocalPosition(glm::mix(s.position, b->localPosition(), w));
  }
  if (t >= 1) {
    // Cleared before the event, so a listener may call StartGetUp again without its new state
    // being wiped.
    blending_ = false;
    saved_.clear();
    blendFinished.Invoke();
  }
}

KF_REGISTER_COMPONENT(RagdollGetUp);

}  // namespace kf
