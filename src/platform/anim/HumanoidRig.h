#pragma once
// Names the bones of a humanoid rig, so the animator's IK goals, the limb
// solvers and the ragdoll find them without guessing at child names. The
// shared rig (assets/anim/rigs/Humanoid.json) is a hierarchy of bone objects:
//
//   Hips ─ Spine ─ Chest ─ Head
//               │        ├ LeftUpperArm ─ LeftLowerArm ─ LeftHand
//               │        └ RightUpperArm ─ RightLowerArm ─ RightHand ─ RightHandSlot (weapon)
//        ├ LeftUpperLeg ─ LeftLowerLeg ─ LeftFoot
//        └ RightUpperLeg ─ RightLowerLeg ─ RightFoot
//
// In its rest pose it faces +z with its right hand towards +x, arms hanging.
// Model parts are child objects of the bones, so they follow without skinning.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace kf {

enum class HumanBone {
  Hips = 0, Spine, Chest, Head,
  LeftUpperArm, LeftLowerArm, LeftHand,
  RightUpperArm, RightLowerArm, RightHand, RightHandSlot,
  LeftUpperLeg, LeftLowerLeg, LeftFoot,
  RightUpperLeg, RightLowerLeg, RightFoot,
  Count
};

class HumanoidRig final : public Component {
 public:
  Ref<Transform> hips, spine, chest, head;
  Ref<Transform> leftUpperArm, leftLowerArm, leftHand;
  Ref<Transform> rightUpperArm, rightLowerArm, rightHand, rightHandSlot;
  Ref<Transform> leftUpperLeg, leftLowerLeg, leftFoot;
  Ref<Transform> rightUpperLeg, rightLowerLeg, rightFoot;

  void Describe(FieldVisitor& f) override;
  Transform* Bone(HumanBone b) const;
  static const char* BoneName(HumanBone b);
  // Fills unset bones by finding children named as above anywhere below this object.
  void FindBonesByName();
  void Awake() override { FindBonesByName(); }
};

}  // namespace kf
