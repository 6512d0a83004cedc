#pragma once
// Blends a lying ragdoll back into its animation. StartGetUp makes the bodies
// kinematic again, switches the animator on, plays the get-up state (the
// face-down one when the body lies on its front) and, for `blendTime` seconds,
// mixes the pose the bones had when the ragdoll stopped into the animated pose,
// easing in so the body never snaps. Positions other than the hips' come from
// the animation (bone lengths stay true); the hips' position and every bone's
// rotation are blended.
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/events/Event.h"

namespace kf {

class RagdollGetUp final : public Component, public AnimPostProcess {
 public:
  float blendTime = 0.6f;
  std::string getUpState = "GetUp";
  std::string getUpFaceDownState;  // empty: getUpState either way
  Ref<Transform> hips;             // else the rig's Hips

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  int PostProcessOrder() const override { return 100; }
  void OnAnimatorPosed(Animator& a, float dt) override;

  // Starts getting up; false (logged) without an animator below or at this object.
  bool StartGetUp();
  bool blending() const { return blending_; }
  // True when the body lay on its front at the start of the last get-up.
  bool lastFaceDown() const { return faceDown_; }
  // Raised as a get-up starts, before the lying pose is read (RagdollRig
  // releases its bodies here), and when the blend has fully handed the bones
  // back to the animation.
  Event<> getUpStarted;
  Event<> blendFinished;

 private:
  struct Saved {
    Ref<Transform> bone;
    Quat rotation;
    Vec3 position;
  };
  Animator* FindAnimator() const;
  Ref<Animator> attached_;
  std::vector<Saved> saved_;
  Ref<Transform> savedHips_;
  float elapsed_ = 0;
  bool blending_ = false;
  bool faceDown_ = false;
};

}  // namespace kf
