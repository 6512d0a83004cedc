/*
 * Holds the references to a humanoid's bones and finds the missing ones by object name. Awake runs
 * the search, which fills only the references that are still unset, so bones assigned in data win
 * over names. Afterwards callers ask for a bone by its enum value. The name table and the two
 * pointer lists are all indexed by HumanBone, so a bone added or moved in the enum must change in
 * each of them at the same position.
 */
#include "platform/anim/HumanoidRig.h"

#include <functional>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"

namespace kf {
namespace {
const char* const kNames[] = {"Hips",          "Spine",         "Chest",        "Head",
                              "LeftUpperArm",  "LeftLowerArm",  "LeftHand",     "RightUpperArm",
                              "RightLowerArm", "RightHand",     "RightHandSlot", "LeftUpperLeg",
                              "LeftLowerLeg",  "LeftFoot",      "RightUpperLeg", "RightLowerLeg",
                              "RightFoot"};
}  // namespace

void HumanoidRig::Describe(FieldVisitor& f) {
  f("hips", hips);
  f("spine", spine);
  f("chest", chest);
  f("head", head);
  f("leftUpperArm", leftUpperArm);
  f("leftLowerArm", leftLowerArm);
  f("leftHand", leftHand);
  f("rightUpperArm", rightUpperArm);
  f("rightLowerArm", rightLowerArm);
  f("rightHand", rightHand);
  f("rightHandSlot", rightHandSlot);
  f("leftUpperLeg", leftUpperLeg);
  f("leftLowerLeg", leftLowerLeg);
  f("leftFoot", leftFoot);
  f("rightUpperLeg", rightUpperLeg);
  f("rightLowerLeg", rightLowerLeg);
  f("rightFoot", rightFoot);
}

// A value outside the enum, Count included, gives an empty string instead of reading past the
// table.
const char* HumanoidRig::BoneName(HumanBone b) {
  int i = static_cast<int>(b);
  return i >= 0 && i < static_cast<int>(HumanBone::Count) ? kNames[i] : "";
}

// Returns null both for a value out of range and for a bone that was never found, so callers have
// to test the result.
Transform* HumanoidRig::Bone(HumanBone b) const {
  const Ref<Transform>* bones[] = {&hips,          &spine,         &chest,        &head,
                                   &leftUpperArm,  &leftLowerArm,  &leftHand,     &rightUpperArm,
                                   &rightLowerArm, &rightHand,     &rightHandSlot, &leftUpperLeg,
                                   &leftLowerLeg,  &leftFoot,      &rightUpperLeg, &rightLowerLeg,
                                   &rightFoot};
  int i = static_cast<int>(b);
  return i >= 0 && i < static_cast<int>(HumanBone::Count) ? bones[i]->get() : nullptr;
}

void HumanoidRig::FindBonesByName() {
  Ref<Transform>* bones[] = {&hips,          &spine,         &chest,        &head,
                             &leftUpperArm,  &leftLowerArm,  &leftHand,     &rightUpperArm,
                             &rightLowerArm, &rightHand,     &rightHandSlot, &leftUpperLeg,
                             &leftLowerLeg,  &leftFoot,      &rightUpperLeg, &rightLowerLeg,
                             &rightFoot};
  // Depth first: a child's whole subtree is searched before its next sibling, and the first match
  // wins. The starting object itself is not tested, only what lies below it.
  std::function<Transform*(Transform&, const std::string&)> find = [&](Transform& t, const std::string& n) -> Transform* {
    for (Transform* c : t.children()) {
      if (c->gameObject().name == n) return c;
      if (Transform* r = find(*c, n)) return r;
    }
    return nullptr;
  };
  // Each search starts again from the rig's own object, so a bone is found even when its usual
  // parent is missing or named differently.
  for (int i = 0; i < static_cast<int>(HumanBone::Count); ++i)
    if (!*bones[i])
      if (Transform* t = find(transform(), kNames[i])) *bones[i] = Ref<Transform>(t);
}

KF_REGISTER_COMPONENT(HumanoidRig);

}  // namespace kf
