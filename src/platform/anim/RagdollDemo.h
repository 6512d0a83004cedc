#pragma once
// Drives the animation demo's ragdoll: stand, get knocked over by an impulse,
// lie still, get up, again and again. Also the simplest example of using
// RagdollRig and RagdollGetUp together.
#include "platform/anim/RagdollGetUp.h"
#include "platform/anim/RagdollRig.h"

namespace kf {

class RagdollDemo final : public Component {
 public:
  Ref<RagdollRig> target;
  Vec3 impulse{-4, 3, 0};
  float standTime = 2.5f;
  float lieTime = 2.0f;
  float getUpTime = 1.6f;

  void Describe(FieldVisitor& f) override;
  void Start() override;

 private:
  Routine Cycle();
};

}  // namespace kf
