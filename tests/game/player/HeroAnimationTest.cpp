// The hero's animator through a real launch: what the model shows in the air.
#include "HeroFixture.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "player/AnimationMaterial.h"
#include "player/PlayerStateController.h"

namespace kf::test {
namespace {

// A level start ends with the hero told to stand while it already stands (the
// start elevator's stop). That request has nothing to do in the standing
// state; it must not be left waiting to pull a later launch back to standing.
TEST_F(HeroTest, AfterAStopWhileStandingALaunchShowsTheJumpThenTheFlight) {
  Animator& anim = *hero->animationMaterial->controller;
  Transform* arm = hero->transform().Find("Model/Hips/Spine/Chest/RightUpperArm");
  ASSERT_TRUE(arm);
  hero->StateController().BeginControll();
  Step(30);
  ASSERT_EQ(anim.GetCurrentStateInfo(0).name, "Stay");
  hero->StateController().PlayerStay();
  Step(30);
  hero->StateController().EndControll();
  Step(30);
  const Quat standing = arm->localRotation();

  DragAndRelease({150, 200});
  std::vector<std::string> seen;
  int standingInAir = -1;  // the first airborne frame that shows or fades to standing
  float maxSwing = 0;
  for (int i = 0; i < 50; ++i) {
    Step();
    const std::string s = anim.GetCurrentStateInfo(0).name, next = anim.GetNextStateInfo(0).name;
    if (i >= 5) {  // clear of the floor, and past the fade out of standing
      ASSERT_FALSE(hero->PlayerPhysics().CheckContact()) << "frame " << i << ": the test needs the hero airborne";
      if ((s == "Stay" || next == "Stay") && standingInAir < 0) standingInAir = i;
    }
    if (s != "Stay" && (seen.empty() || seen.back() != s)) seen.push_back(s);
    const float d = glm::degrees(glm::angle(glm::inverse(standing) * arm->localRotation()));
    maxSwing = std::max(maxSwing, std::min(d, 360.0f - d));
  }
  EXPECT_EQ(standingInAir, -1) << "the hero is shown standing in mid-air";
  EXPECT_EQ(seen, (std::vector<std::string>{"Jump", "Fly"}));
  EXPECT_GT(maxSwing, 45.0f) << "the flight pose must visibly move the arm the model's sleeve hangs on";
}

}  // namespace
}  // namespace kf::test
