// Reading clips and controllers, and what bad data does.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf::test {
namespace {

TEST(ClipTest, SamplesEachInterpolation) {
  std::string err;
  auto clip = AnimationClip::FromText(R"({"curves": [
      {"path": "A", "interpolation": "step", "position": [[0, [0, 0, 0]], [1, [2, 0, 0]]]},
      {"path": "A", "interpolation": "linear", "scale": [[0, [0, 0, 0]], [1, [2, 0, 0]]]},
      {"path": "A", "interpolation": "smooth", "position": [[0, [0, 0, 0]], [1, [2, 0, 0]], [2, [0, 0, 0]]]}]})",
                                      "t", err);
  ASSERT_TRUE(clip) << err;
  EXPECT_FLOAT_EQ(clip->length, 2);
  struct Case {
    std::size_t curve;
    float t, x;
  };
  const Case cases[] = {{0, 0.5f, 0}, {0, 1.0f, 2},  {0, 5.0f, 2},  {1, 0.25f, 0.5f},
                        {1, -1, 0},   {2, 1.0f, 2},  {2, 0.5f, 1},  {2, 1.5f, 1}};
  for (auto& c : cases) EXPECT_NEAR(clip->Sample(c.curve, c.t).x, c.x, 1e-5f) << c.curve << " at " << c.t;
  // Smooth keeps moving through the middle key instead of kinking: above linear just before it.
  EXPECT_GT(clip->Sample(2, 0.9f).x, 1.8f);
}

TEST(ClipTest, RotationsTakeTheShortWayRound) {
  std::string err;
  auto clip = AnimationClip::FromText(R"({"curves": [{"path": "", "rotation": [[0, [0, 170, 0]], [1, [0, -170, 0]]]}]})",
                                      "t", err);
  ASSERT_TRUE(clip) << err;
  Quat mid = ToQuat(clip->Sample(0, 0.5f));
  Vec3 fwd = mid * Vec3(0, 0, 1);
  EXPECT_NEAR(fwd.z, -1, 1e-4f);  // through 180, not through 0
}

TEST(ClipTest, BrokenClipsNameTheProblem) {
  struct Case {
    const char* json;
    const char* says;
  };
  const Case cases[] = {
      {R"({"curves": [], "lenght": 2})", "unknown member \"lenght\""},
      {R"({"curves": [{"path": "A", "positon": [[0, [0, 0, 0]]]}]})", "unknown member \"positon\""},
      {R"({"curves": [{"path": "A", "position": [[1, [0, 0, 0]], [0.5, [0, 0, 0]]]}]})", "key times must increase"},
      {R"({"curves": [{"path": "A", "rotation": [[0, [0, 0]]]}]})", "rotation is 3 Euler degrees"},
      {R"({"curves": [{"path": "A", "property": "Image.alpha"}]})", "needs both"},
      {R"({"length": 0.5, "curves": [{"path": "A", "scale": [[1, [1, 1, 1]]]}]})", "shorter than the last key"},
      {R"({"curves": [{"path": "A", "position": [[0, [0, 0, "x"]]]}]})", "[x, y, z]"},
      {"{ not json", "not valid JSON"},
  };
  for (auto& c : cases) {
    std::string err;
    EXPECT_FALSE(AnimationClip::FromText(c.json, "bad.json", err)) << c.json;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
  }
}

class ControllerTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    PutClip("HoldA", HoldArmX(1, 1));
    PutClip("HoldB", HoldArmX(2, 1));
  }
};

TEST_F(ControllerTest, UnknownNamesAreReportedAndTheAnimatorStaysInItsEntryState) {
  struct Case {
    const char* what;
    const char* transition;  // A's transitions
    const char* behaviours;
    const char* says;
  };
  const Case cases[] = {
      {"state", R"([{"to": "Rnu", "conditions": [{"param": "Go"}]}])", "[]", "unknown state \"Rnu\""},
      {"parameter", R"([{"to": "B", "conditions": [{"param": "Og"}]}])", "[]", "unknown parameter \"Og\""},
      {"behaviour", R"([{"to": "B", "conditions": [{"param": "Go"}]}])", R"(["NoSuchBehaviour"])",
       "unknown behaviour \"NoSuchBehaviour\""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    auto ctrl = MakeController(std::string(R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"entry": "A", "states": [
        {"name": "A", "clip": "HoldA", "behaviours": )") + c.behaviours + R"(, "transitions": )" + c.transition + R"(},
        {"name": "B", "clip": "HoldB"}],
        "anyState": [{"to": "B", "conditions": [{"param": "Go"}]}]}]})");
    ASSERT_TRUE(ctrl);
    EXPECT_TRUE(ctrl->broken());
    EXPECT_TRUE(log.Contains(c.says, LogLevel::Error)) << log.Errors();

    auto* go = scene().CreateObject("C");
    scene().CreateObject("Arm", &go->transform());
    auto* a = go->AddComponent<Animator>();
    a->SetController(ctrl);
    a->SetTrigger("Go");
    a->Play("B");
    for (int i = 0; i < 5; ++i) a->Evaluate(0.5f);
    EXPECT_EQ(a->GetCurrentStateInfo(0).name, "A");
    EXPECT_FLOAT_EQ(go->transform().Find("Arm")->localPosition().x, 1);  // the entry pose still shows
  }
}

TEST_F(ControllerTest, UnknownEntryFallsBackToTheFirstState) {
  LogCapture log;
  auto ctrl = MakeController(R"({"layers": [{"entry": "Nowhere", "states": [{"name": "A", "clip": "HoldA"}]}]})");
  ASSERT_TRUE(ctrl);
  EXPECT_TRUE(log.Contains("unknown entry state \"Nowhere\""));
  Animator* a = root->AddComponent<Animator>();
  a->SetController(ctrl);
  a->Evaluate(0.1f);
  EXPECT_EQ(State(a), "A");
}

TEST_F(ControllerTest, StructuralErrorsRejectTheFile) {
  const char* cases[] = {
      R"({"layers": []})",
      R"({"layers": [{"states": [{"name": "A", "spead": 2}]}]})",
      R"({"parameters": [{"name": "X", "type": "double"}], "layers": [{"states": [{"name": "A"}]}]})",
      R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "exitTime": -1}]}]}]})",
  };
  for (auto* json : cases) {
    std::string err;
    EXPECT_FALSE(AnimatorController::FromText(json, "c.json", err)) << json;
    EXPECT_NE(err.find("c.json"), std::string::npos) << err;
  }
}

TEST_F(ControllerTest, MissingClipLeavesTheStateEmpty) {
  LogCapture log;
  auto ctrl = MakeController(R"({"layers": [{"states": [{"name": "A", "clip": "NotAClip"}]}]})");
  ASSERT_TRUE(ctrl);
  EXPECT_FALSE(ctrl->broken());
  EXPECT_TRUE(log.Contains("no clip \"NotAClip\"", LogLevel::Error));
  Animator* a = root->AddComponent<Animator>();
  a->SetController(ctrl);
  a->Evaluate(0.1f);
  EXPECT_EQ(State(a), "A");
}

TEST_F(ControllerTest, ShippedControllersAndClipsLoadClean) {
  LogCapture log;
  for (auto& name : AssetDatabase::Names(AnimationClip::kAssetKind))
    EXPECT_TRUE(AssetDatabase::Load(AnimationClip::kAssetKind, name)) << name;
  for (auto& name : AssetDatabase::Names(AnimatorController::kAssetKind)) {
    auto c = std::dynamic_pointer_cast<AnimatorController>(AssetDatabase::Load(AnimatorController::kAssetKind, name));
    ASSERT_TRUE(c) << name;
    // Behaviours the game registers are not linked into this test: only those may be missing.
    for (auto& e : c->errors) EXPECT_NE(e.find("unknown behaviour"), std::string::npos) << e;
  }
  EXPECT_EQ(log.Errors().find("missing"), std::string::npos) << log.Errors();
}

// Every corruption of a real controller and clip is either read or refused
// with a message: never a throw, never a crash.
TEST_F(ControllerTest, CorruptedFilesAreRefusedNotFatal) {
  const std::string controller = *Files::ReadAll(AssetDatabase::PathOf("animator", "Hero"));
  const std::string clip = *Files::ReadAll(AssetDatabase::PathOf("clip", "HeroRun"));
  const char junk[] = "\"]}[{0,:-.ae1";
  unsigned seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  LogCapture quiet;
  for (int i = 0; i < 150; ++i) {
    for (const std::string* src : {&controller, &clip}) {
      std::string text = *src;
      for (int k = 0; k < 1 + static_cast<int>(next() % 3); ++k) {
        std::size_t at = (next() >> 8) % text.size();
        if (next() % 2) text[at] = junk[(next() >> 4) % (sizeof(junk) - 1)];
        else text.erase(at, 1 + (next() >> 4) % 6);
      }
      std::string err;
      if (src == &controller) {
        auto c = AnimatorController::FromText(text, "fuzz", err);
        if (!c) EXPECT_FALSE(err.empty());
        else {
          auto* go = scene().CreateObject("Fuzz");
          auto* a = go->AddComponent<Animator>();
          a->SetController(c);
          a->SetTrigger("JumpT");
          for (int f = 0; f < 3; ++f) a->Evaluate(0.2f);
          scene().DestroyImmediate(go);
        }
      } else if (!AnimationClip::FromText(text, "fuzz", err)) {
        EXPECT_FALSE(err.empty());
      }
    }
  }
}

}  // namespace
}  // namespace kf::test
