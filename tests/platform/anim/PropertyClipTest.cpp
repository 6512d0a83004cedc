// Clips on component properties, as the interface's "Show" and "Pulse" use them.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"

namespace kf::test {
namespace {

class FadingPanel : public Component {
 public:
  float alpha = 1;
  Vec4 color{1, 1, 1, 1};
  int redraws = 0;
  float glow = 0;
  void Describe(FieldVisitor& f) override {
    f("alpha", alpha);
    f("color", color);
    f("redraws", redraws);
  }
};
KF_REGISTER_COMPONENT(FadingPanel);
// A property with a setter, for components that must react to the change.
const bool kGlow = PropertyBindings::Register(
    "FadingPanel", "glow", [](Component& c) { return static_cast<FadingPanel&>(c).glow; },
    [](Component& c, float v) {
      auto& p = static_cast<FadingPanel&>(c);
      p.glow = v;
      ++p.redraws;
    });

TEST_F(AnimTest, PropertyClipsAnimateFieldsAndRegisteredProperties) {
  auto* panel = hand->AddComponent<FadingPanel>();
  PutClip("Show", R"({"length": 0.2, "curves": [
    {"path": "Arm/Fore/Hand", "property": "FadingPanel.alpha", "keys": [[0, 0], [0.2, 1]]},
    {"path": "Arm/Fore/Hand", "property": "FadingPanel.color.a", "keys": [[0, 0], [0.2, 0.5]]},
    {"path": "Arm/Fore/Hand", "property": "FadingPanel.glow", "keys": [[0, 2], [0.2, 4]]},
    {"path": "", "scale": [[0, [0.5, 0.5, 1]], [0.2, [1, 1, 1]]]}]})");
  Animator* a = AddAnimator(R"({"layers": [{"states": [{"name": "Show", "clip": "Show"}]}]})");
  a->Evaluate(0.1f);
  EXPECT_NEAR(panel->alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(panel->color.w, 0.25f, 1e-5f);
  EXPECT_NEAR(panel->glow, 3, 1e-5f);
  EXPECT_EQ(panel->redraws, 1);
  EXPECT_NEAR(root->transform().localScale().x, 0.75f, 1e-5f);
  a->Evaluate(0.5f);
  EXPECT_FLOAT_EQ(panel->alpha, 1);
}

TEST_F(AnimTest, PropertiesThatCannotBindAreReportedNotFatal) {
  hand->AddComponent<FadingPanel>();
  struct Case {
    const char* property;
    const char* says;
  };
  const Case cases[] = {{"FadingPanel.alhpa", "no animatable property \"alhpa\""},
                        {"FadingPanel.redraws", "is not a float"},
                        {"Missing.alpha", "has no Missing"},
                        {"FadingPanel.color.q", "is not a float"}};
  for (auto& c : cases) {
    std::string err;
    EXPECT_FALSE(PropertyBindings::Resolve(*hand, c.property, err)) << c.property;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  LogCapture log;
  PutClip("Bad", R"({"length": 1, "curves": [{"path": "Arm/Fore/Hand", "property": "FadingPanel.alhpa", "keys": [[0, 0]]},
                     {"path": "Arm", "position": [[0, [4, 0, 0]]]}]})");
  Animator* a = AddAnimator(R"({"layers": [{"states": [{"name": "S", "clip": "Bad"}]}]})");
  a->Evaluate(0.1f);
  a->Evaluate(0.1f);
  EXPECT_TRUE(log.Contains("alhpa", LogLevel::Warning));
  EXPECT_FLOAT_EQ(ArmX(), 4);  // the rest of the clip still plays
}

}  // namespace
}  // namespace kf::test
