/*
 * Exercises stages alone and inside a built level: finishing at the end elevator, hook order,
 * recolouring, the static number helpers and the lists of breakables. The stage tests mostly turn
 * JSON text into a template, instantiate it and step frames by hand, while small components
 * defined here record or imitate what a stage works with. The hook log is reached through a global
 * pointer that is set only between SetUp and TearDown.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "core/StageBlock.h"
#include "enemies/IBreakable.h"
#include "core/StageEvent.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/services/SeededRandom.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/scene/Transform.h"

namespace kf {
namespace {

// Probes are created from template text by type name, so they cannot be handed the fixture's
// vector and reach it through this pointer instead.
std::vector<std::string>* g_hooks = nullptr;
// Writes the object name and the hook name into one list, so a single comparison checks who was
// called and in which order. The pointer is not tested for null, so a hook may run only while the
// fixture has it set.
struct HookProbe : StageEvent {
  void CallLoadStage() override { g_hooks->push_back(gameObject().name + ".load"); }
  void CallUpdateStage() override { g_hooks->push_back(gameObject().name + ".update"); }
  void CallLateUpdateStage() override { g_hooks->push_back(gameObject().name + ".late"); }
  void CallUnLoadStage() override { g_hooks->push_back(gameObject().name + ".unload"); }
};
// Makes the type name usable in the "components" lists of the JSON below.
KF_REGISTER_COMPONENT(HookProbe);

class StageTest : public test::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    g_hooks = &hooks;
  }
  void TearDown() override {
    // The base goes first: a hook called while the scene is being torn down still finds the log.
    FlowTest::TearDown();
    g_hooks = nullptr;
  }
  Stage* MakeStage(const std::string& json) {
    std::string error;
    auto t = Template::FromText(json, "stage", error);
    EXPECT_TRUE(t) << error;
    // Held until the fixture goes away, so the template outlives this call and the objects made
    // from it can be used for the whole test.
    keep.push_back(t);
    return Instantiate(*t)->GetComponent<Stage>();
  }
  std::vector<std::string> hooks;
  std::vector<std::shared_ptr<Template>> keep;
};

TEST_F(StageTest, FinishesOnceWithinTwoPointThreeUnitsOfTheEndElevator) {
  Stage* s = MakeStage(test::StageJson("Location 1"));
  GameObject* hero = Create("Hero");
  s->InitStage(hero);
  int raised = 0;
  s->StageComplete.Add([&](bool skip) {
    EXPECT_FALSE(skip);
    ++raised;
  });
  // The elevator stands at x = 20, so the hero is 2.31 away here, just outside the 2.3 limit, and
  // 2.29 away in the second position, just inside.
  hero->transform().SetPosition({20 - 2.31f, 0, 0});
  Step(3);
  EXPECT_EQ(raised, 0);
  hero->transform().SetPosition({20 - 2.29f, 0, 0});
  // The hero stays in range for three frames, yet the count must be 1: the event is raised once,
  // not in each frame.
  Step(3);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(s->stageCompleted());
  EXPECT_FLOAT_EQ(s->GetWidth().x, -15);
  EXPECT_FLOAT_EQ(s->GetWidth().y, 15);
}

TEST_F(StageTest, WithoutAnEndElevatorAStageNeverFinishes) {
  Stage* s = MakeStage(R"({"objects":[{"name":"Location 2","components":[{"type":"Stage"}]}]})");
  GameObject* hero = Create("Hero");
  s->InitStage(hero);
  int raised = 0;
  s->StageComplete.Add([&](bool) { ++raised; });
  Step(5);
  EXPECT_EQ(raised, 0);
}

TEST_F(StageTest, HooksRunInListOrderThroughTheStagesLife) {
  // The list names B before A while the children are ordered A, B, so the expected log can only
  // come from the list order.
  Stage* s = MakeStage(R"({"objects":[{"name":"S","components":[{"type":"Stage","stageEvents":["B","A"]}],
    "children":[{"name":"A","components":[{"type":"HookProbe"}]},{"name":"B","components":[{"type":"HookProbe"}]}]}]})");
  s->InitStage(Create("Hero"));
  Step();
  s->DisableStage();
  EXPECT_EQ(hooks, (std::vector<std::string>{"B.load", "A.load", "B.update", "A.update", "B.late", "A.late",
                                             "B.unload", "A.unload"}));
  for (auto& ev : s->stageEvents) EXPECT_EQ(ev->stage(), s);
}

TEST_F(StageTest, ColourSchemeRepaintsSurfacesButKeepsSmokeAndNeedsTwoWindowSlots) {
  Stage* s = MakeStage(test::StageJson("Location 1"));
  auto scheme = AssetDatabase::Load<StageColorScheme>("TestScheme");
  ASSERT_TRUE(scheme);
  scheme->Apply(*s);
  auto mats = [&](const char* path) { return s->transform().Find(path)->gameObject().GetComponent<StageBlock>()->materials; };
  EXPECT_EQ(mats("Wall"), (std::vector<std::string>{"CityWalls"}));
  // Only slot 1 takes the scheme's window material; the glass in slot 0 is kept, which is why a
  // window needs two slots.
  EXPECT_EQ(mats("Window"), (std::vector<std::string>{"Glass", "CityWindow"}));
  EXPECT_EQ(mats("Bg"), (std::vector<std::string>{"CityBack"}));
  EXPECT_EQ(mats("Bg/Tower"), (std::vector<std::string>{"CityBack"}));
  // The smoke hangs under the same background object as the tower, but keeps its own material when
  // the parent and the tower are repainted.
  EXPECT_EQ(mats("Bg/SmokeWhiteSoft"), (std::vector<std::string>{"Smoke"}));

  // A one-slot window is logged and left alone rather than failing the stage.
  s->transform().Find("Window")->gameObject().GetComponent<StageBlock>()->materials = {"Glass"};
  LogCapture log;
  scheme->Apply(*s);
  EXPECT_TRUE(log.Contains("no material slot 1", LogLevel::Error));
  EXPECT_EQ(mats("Window"), (std::vector<std::string>{"Glass"}));
}

// The skyline is one silhouette: a prop model with several colour slots put behind the windows takes
// the background material in every slot, not only the first (the rest would keep the room's colours).
TEST_F(StageTest, TheSkylineRepaintsEveryColourSlotOfAPropsModel) {
  Stage* s = MakeStage(test::StageJson("Location 1"));
  auto torii = AssetDatabase::Load<Template>("JapanTorii");
  ASSERT_TRUE(torii);
  // Parented under the background object, so the scheme treats the prop as part of the skyline.
  GameObject* prop = Instantiate(*torii, s->transform().Find("Bg"));
  ASSERT_TRUE(prop);
  Transform* model = prop->transform().Find("Model");
  ASSERT_TRUE(model);
  auto* r = model->gameObject().GetComponent<MeshRenderer>();
  ASSERT_TRUE(r && r->mesh.model());
  // Counted from the model before repainting, so a renderer that ends up with too few materials
  // fails the size check below.
  const std::size_t slots = r->mesh.model()->materials.size();
  ASSERT_GE(slots, 2u) << "the room's torii has posts and beams in two colours";
  AssetDatabase::Load<StageColorScheme>("TestScheme")->Apply(*s);
  const auto mats = r->sharedMaterials();
  ASSERT_EQ(mats.size(), slots);
  for (std::size_t i = 0; i < slots; ++i)
    EXPECT_EQ(mats[i] ? mats[i]->assetName() : "", "CityBack") << "slot " << i;
}

TEST_F(StageTest, StarBlinkStaysOnlyUnderTheJapanThreeScheme) {
  auto japan = std::make_shared<StageColorScheme>();
  // The scheme is left at its defaults and must be stored before the scene is built, because the
  // scene text refers to it by this key.
  AssetDatabase::Put("config", "Japan3ColorScheme", japan);
  for (const char* scheme : {"TestScheme", "Japan3ColorScheme"}) {
    BuildScene("LVL$City$1", std::string(R"({"type":"LevelControll","player":"Player","StageColorScheme":")") + scheme +
                                 R"(","stages":[)" + StageList() + "]}");
    level->StartGame();
    Transform* star = level->CurrentStage()->transform().Find("StarBlink");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->gameObject().activeSelf(), std::string(scheme) == "Japan3ColorScheme") << scheme;
    engine->scenes().ResetActive();
  }
}

TEST(LevelHelpersTest, RandomWithExclusionNeverPicksAnExcludedValue) {
  SeededRandom rng(7);
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) {
    // Both ends belong to the range: 0 to 4 without 1 and 3 leaves 0, 2 and 4. Over 2000 draws
    // each should come up about 667 times, so the limit of 500 below allows for chance.
    const int v = BaseLevel::GetRandomWithExclusion(rng, 0, 4, {1, 3});
    ASSERT_TRUE(v == 0 || v == 2 || v == 4) << v;
    ++seen[v];
  }
  EXPECT_EQ(seen.size(), 3u);
  for (auto& [v, n] : seen) EXPECT_GT(n, 500) << v;  // uniform over what is left
  // Only one choice: it is the one returned, and an empty range does not go out of bounds.
  EXPECT_EQ(BaseLevel::GetRandomWithExclusion(rng, 0, 1, {1}), 0);
  // The only value in the range is excluded, so nothing is left to draw and 0 comes back.
  EXPECT_EQ(BaseLevel::GetRandomWithExclusion(rng, 0, 0, {0}), 0);
}

TEST(LevelHelpersTest, CyclicValueRepeatsLateValues) {
  // Values up to the count come back unchanged. Later ones cycle through the numbers from the
  // first argument to the count, here 2 to 5: 6 gives 2, 9 gives 5, and 10 starts again at 2.
  struct Case {
    int from, value, count, expected;
  } cases[] = {{2, 1, 5, 1}, {2, 4, 5, 4}, {2, 5, 5, 5}, {2, 6, 5, 2}, {2, 9, 5, 5}, {2, 10, 5, 2}, {2, 0, 5, 0}};
  for (auto& c : cases) EXPECT_EQ(BaseLevel::GetCyclicValue(c.from, c.value, c.count), c.expected) << c.value;
}

TEST(LevelHelpersTest, LocationNumbersComeFromTemplateNames) {
  EXPECT_EQ(GameHandler::LocationNumber("Location 12"), 12);
  EXPECT_EQ(GameHandler::LocationNumber("Location_p_3"), 3);
  EXPECT_EQ(GameHandler::LocationNumber("Location 4(Clone)"), 4);
  LogCapture log;
  // A name without digits gives -1 and an error in the log, so a caller can tell it from a real
  // location.
  EXPECT_EQ(GameHandler::LocationNumber("Roof"), -1);
  EXPECT_TRUE(log.Contains("no location number", LogLevel::Error));
}

}  // namespace
}  // namespace kf


namespace kf {
namespace {

// The smallest breakable that serves the test: breaking sets a flag and leaves the object in the
// scene, which keeps being broken apart from being destroyed.
struct Glass : Component, IBreakable {
  bool broken = false;
  Component& BreakableComponent() override { return *this; }
  bool IsBroken() const override { return broken; }
  void Break() override { broken = true; }
};

using BreakablesTest = test::FlowTest;

TEST_F(BreakablesTest, TheStageKnowsTheSceneBreakablesAndForgetsDestroyedOnes) {
  BuildLevel();
  auto* a = Create("GlassA")->AddComponent<Glass>();
  auto* b = Create("GlassB")->AddComponent<Glass>();
  GameObject* hidden = Create("Hidden");
  hidden->AddComponent<Glass>();
  hidden->SetActive(false);  // only active objects are collected
  Step();
  level->StartGame();
  Stage* s = level->CurrentStage();
  EXPECT_EQ(s->Breakables(), (std::vector<IBreakable*>{a, b}));
  // The two lists differ on broken pieces: the handler leaves them out, the stage keeps them.
  // Destroyed ones leave both, so after breaking a and destroying b the handler has none and the
  // stage still has a.
  a->Break();
  EXPECT_EQ(handler->Breakables(), (std::vector<IBreakable*>{b}));
  Destroy(&b->gameObject());
  Step();
  EXPECT_TRUE(handler->Breakables().empty());
  EXPECT_EQ(s->Breakables(), (std::vector<IBreakable*>{a}));
}

}  // namespace
}  // namespace kf
