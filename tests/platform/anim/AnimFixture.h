/*
 * Clips and controllers are parsed from JSON text, so a test can spell out its whole state machine
 * in place. PutClip stores a clip in the asset database under a name, and a controller's states
 * refer to it by that name. AnimTest builds the bone chain under one root and puts the Animator on
 * that root, so curve paths such as "Arm" start below it.
 */
#pragma once
// Small helpers for animation tests: controllers and clips from JSON text, and
// an animated object with a three-bone chain Root/Arm/Fore/Hand.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "support/TestEngine.h"

namespace kf::test {

inline std::shared_ptr<AnimationClip> PutClip(const std::string& name, const std::string& json) {
  std::string err;
  auto c = AnimationClip::FromText(json, name, err);
  EXPECT_TRUE(c) << err;
  // A clip that fails to parse fails the test but does not end it; nothing is stored, and the
  // caller gets null.
  if (c) {
    c->SetAssetName(name);
    AssetDatabase::Put(AnimationClip::kAssetKind, name, c);
  }
  return c;
}

inline std::shared_ptr<AnimatorController> MakeController(const std::string& json) {
  std::string err;
  auto c = AnimatorController::FromText(json, "test controller", err);
  EXPECT_TRUE(c) << err;
  if (c) c->SetAssetName("test controller");
  return c;
}

// A clip that holds Arm's local x at `x` for `length` seconds.
inline std::string HoldArmX(float x, float length, bool loop = false) {
  // Both keys carry the same x, so every sample between them gives it too. HoldArmX(3, 0.5f)
  // writes keys at 0 and 0.500000, both with x 3.000000.
  std::string v = std::to_string(x), l = std::to_string(length);
  return R"({"length": )" + l + R"(, "loop": )" + (loop ? "true" : "false") +
         R"(, "curves": [{"path": "Arm", "position": [[0, [)" + v + R"(, 0, 0]], [)" + l + R"(, [)" + v +
         R"(, 0, 0]]]}]})";
}

class AnimTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterAnimationAssetKinds();
    root = Create("Character");
    arm = scene().CreateObject("Arm", &root->transform());
    fore = scene().CreateObject("Fore", &arm->transform());
    hand = scene().CreateObject("Hand", &fore->transform());
    fore->transform().SetLocalPosition(Vec3(0, -1, 0));
    hand->transform().SetLocalPosition(Vec3(0, -1, 0));
  }
  Animator* AddAnimator(const std::string& controllerJson) {
    auto* a = root->AddComponent<Animator>();
    a->SetController(MakeController(controllerJson));
    return a;
  }
  float ArmX() const { return arm->transform().localPosition().x; }
  std::string State(Animator* a, int layer = 0) const { return a->GetCurrentStateInfo(layer).name; }

  GameObject* root = nullptr;
  GameObject* arm = nullptr;
  GameObject* fore = nullptr;
  GameObject* hand = nullptr;
};

}  // namespace kf::test
