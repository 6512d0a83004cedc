// Walls, glass and doors: what a break does and when, what repeated breaks do
// not, and the debris a new try of the stage clears.
#include <string>

#include "EnemyFixture.h"
#include "audio/IVibration.h"
#include "core/Stage.h"
#include "enemies/BreakableWall.h"
#include "enemies/Door.h"
#include "enemies/Glass.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"

namespace kf::test {
namespace {

// Keeps the length in milliseconds of each request, so a test can check both how long and how
// often a break vibrates.
struct Vibrations final : IVibration {
  std::vector<int> calls;
  void Vibrate(int ms) override { calls.push_back(ms); }
  bool VibroActive() const override { return true; }
  void SetActiveVibro(bool) override {}
};

// A wall of two debris pieces, as stagegen builds them: inactive, kinematic, colliders off.
const char* kWall = R"({"objects":[{"name":"Wall","layer":"Breakable","position":[0,1,0],"components":[
  {"type":"BoxCollider","size":[1,2,2]},
  {"type":"BreakableWall","_collider":"","_rigidbodies":["Debris/A","Debris/B"],"_colliders":["Debris/A","Debris/B"],
   "_disableObjectsOnBreak":["Intact"],"_disableCollidersOnBreak":[""]}],
  "children":[{"name":"Intact","components":[{"type":"MeshRenderer","mesh":"Box"}]},
    {"name":"Debris","children":[
      {"name":"A","active":false,"position":[0,0.5,0],"scale":[0.5,0.5,0.5],"components":[
        {"type":"Rigidbody","isKinematic":true},{"type":"BoxCollider","enabled":false}]},
      {"name":"B","active":false,"position":[0,-0.5,0],"scale":[0.5,0.5,0.5],"components":[
        {"type":"Rigidbody","isKinematic":true},{"type":"BoxCollider","enabled":false}]}]}]}]})";

// The kind serves as both the object's name and its component type, so glass and doors are tested
// on the same layout. The burst does not play on awake, so a playing particle system proves that
// the break started it.
std::string PaneJson(const std::string& kind) {
  return R"({"objects":[{"name":")" + kind + R"(","layer":"Breakable","position":[3,1,0],"components":[
    {"type":"BoxCollider","size":[0.25,2,2]},
    {"type":")" + kind + R"(","particleSystem":"Burst","colliders":[""],"renderers":["Pane"]}],
    "children":[{"name":"Pane","components":[{"type":"MeshRenderer","mesh":"Box"}]},
      {"name":"Burst","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":false,
        "rateOverTime":0,"bursts":[{"time":0,"count":10}]}]}]}]})";
}

class BreakableTest : public EnemyTest {
 protected:
  // The recorder goes in after the base set-up and before a test makes its wall, so the wall's
  // break is heard here.
  void SetUp() override {
    EnemyTest::SetUp();
    services().Override<IVibration>(&vibration);
  }
  // Returns null if the JSON is rejected or the object has no T, so callers assert the result
  // before using it. T may be a base class: Glass and Door are both fetched as Shatterable.
  template <class T>
  T* Make(const std::string& name, const std::string& json) {
    std::string error;
    auto t = PutTemplate(name, json, error);
    EXPECT_TRUE(t) << error;
    GameObject* go = t ? Instantiate(*t) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
  }
  Vibrations vibration;
};

TEST_F(BreakableTest, AWallBreaksOnlyWithAnExplosionAndOnlyOnce) {
  auto* wall = Make<BreakableWall>("Wall", kWall);
  ASSERT_TRUE(wall);
  Step();
  wall->Break();
  EXPECT_FALSE(wall->IsBroken()) << "a plain Break leaves a wall standing";

  int events = 0;
  float debrisSpeed = 0;
  bool brokenWhenHeard = false;
  // The state is copied while the event runs, with no frame stepped since the break. The debris
  // must therefore already have its velocity when listeners are called, not gain it in the next
  // physics step.
  wall->OnBreak.Add([&](IBreakable& b) {
    ++events;
    brokenWhenHeard = b.IsBroken();
    debrisSpeed = glm::length(wall->Rigidbodies()[0]->velocity());
  });
  // The blow lands one unit to the left of the wall's centre. Piece A sits at (0, 1.5, 0), so away
  // from the blow means a positive x velocity.
  wall->Break(Vec3(-1, 1, 0), 14, 3);
  EXPECT_TRUE(wall->IsBroken());
  EXPECT_TRUE(brokenWhenHeard) << "listeners see the wall already broken";
  EXPECT_GT(debrisSpeed, 1.0f) << "... with its debris flying";
  EXPECT_GT(wall->Rigidbodies()[0]->velocity().x, 0) << "away from the blow";
  EXPECT_FALSE(wall->Rigidbodies()[0]->isKinematic());
  EXPECT_FALSE(wall->transform().Find("Intact")->gameObject().activeSelf());
  EXPECT_FALSE(wall->gameObject().GetComponent<Collider>()->enabled());
  EXPECT_EQ(vibration.calls, (std::vector<int>{200}));
  EXPECT_EQ(audio.Count("WallBreak"), 1);

  wall->Break(Vec3(-1, 1, 0), 14, 3);
  EXPECT_EQ(events, 1) << "a second break does nothing";
  EXPECT_EQ(audio.Count("WallBreak"), 1);
  EXPECT_EQ(vibration.calls.size(), 1u);
}

TEST_F(BreakableTest, DebrisCollidesOnlyAfterAFewTenthsOfRealTimeWhateverTheTimeScale) {
  auto* wall = Make<BreakableWall>("Wall", kWall);
  ASSERT_TRUE(wall);
  Step();
  Time::SetTimeScale(0.1f);
  wall->Break(Vec3(-1, 1, 0), 14, 3);
  Collider* piece = wall->Rigidbodies()[0]->gameObject().GetComponent<Collider>();
  // At 60 steps a second, 15 steps fall short of the delay and 20 steps pass it. By then game time
  // has moved only about 0.033 s, so a delay counted in scaled time would still be running.
  Step(15);  // 0.25 s of real time, 0.025 s of game time
  EXPECT_FALSE(piece->enabled());
  Step(5);  // 0.33 s of real time
  EXPECT_TRUE(piece->enabled());
  // The time scale is global and would slow whatever runs next. The checks above are EXPECTs,
  // which carry on after a failure, so this reset is still reached.
  Time::SetTimeScale(1.0f);
}

TEST_F(BreakableTest, HidingAWallRemovesItSilently) {
  auto* wall = Make<BreakableWall>("Wall", kWall);
  ASSERT_TRUE(wall);
  int events = 0;
  wall->OnBreak.Add([&](IBreakable&) { ++events; });
  Step();
  // Hiding ends in the same broken state as an explosion but skips the event, the sound, the
  // vibration and the release of the debris.
  wall->HideWall();
  EXPECT_TRUE(wall->IsBroken());
  EXPECT_FALSE(wall->transform().Find("Intact")->gameObject().activeSelf());
  EXPECT_FALSE(wall->Rigidbodies()[0]->gameObject().activeSelf()) << "no debris";
  EXPECT_EQ(events, 0);
  EXPECT_EQ(audio.Count("WallBreak"), 0);
  EXPECT_TRUE(vibration.calls.empty());
}

TEST_F(BreakableTest, GlassAndDoorsBreakAtATouchAndGoTwoSecondsLater) {
  for (const char* kind : {"Glass", "Door"}) {
    SCOPED_TRACE(kind);
    auto* pane = Make<Shatterable>(kind, PaneJson(kind));
    ASSERT_TRUE(pane);
    Step();
    // The Ref turns false once the object is destroyed, so it can still be tested when the raw
    // pane and look pointers no longer may be used.
    Ref<GameObject> object(&pane->gameObject());
    Renderer* look = pane->renderers[0].get();
    bool visibleWhenHeard = false;
    int events = 0;
    // A pane tells its listener before it hides, the reverse of a wall, which is already broken
    // when heard. Code that reacts to a pane's break can still see it in place.
    pane->OnBreak = [&](IBreakable&) {
      ++events;
      visibleWhenHeard = look->enabled();
    };
    EXPECT_NEAR(pane->GetCenter().x, 3.0f, 1e-4f);
    // The two calls come without a step between them, so the first must mark the pane broken at
    // once for the second to be ignored.
    pane->Break();
    pane->Break();
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(visibleWhenHeard) << "listeners see it still standing";
    EXPECT_TRUE(pane->IsBroken());
    EXPECT_FALSE(look->enabled());
    EXPECT_FALSE(pane->gameObject().GetComponent<Collider>()->enabled());
    EXPECT_TRUE(pane->particleSystem->isPlaying());
    // 110 steps are about 1.83 s and the next 15 bring it to about 2.08 s, which brackets the
    // two-second removal.
    Step(110);
    EXPECT_TRUE(object);
    Step(15);
    EXPECT_FALSE(object);
  }
}

TEST_F(BreakableTest, GlassHasNoExplosionBreak) {
  auto* pane = Make<Shatterable>("Glass", PaneJson("Glass"));
  ASSERT_TRUE(pane);
  Step();
  LogCapture log;
  // The overload with a blow is refused for glass: it logs an error and leaves the pane whole,
  // where the plain Break would shatter it.
  pane->Break(Vec3(0.0f), 10, 2);
  EXPECT_FALSE(pane->IsBroken());
  EXPECT_TRUE(log.Contains("no explosion break", LogLevel::Error));
}

TEST_F(BreakableTest, ANewTryOfTheStageClearsTheDebrisOfWallsBrokenBefore) {
  auto* wall = Make<BreakableWall>("Wall", kWall);
  ASSERT_TRUE(wall);
  Step();
  wall->Break(Vec3(-1, 1, 0), 14, 3);
  // Once its parent is null, the piece no longer goes away with the wall, so something else has to
  // clear it.
  Ref<Rigidbody> piece = wall->Rigidbodies()[0];
  EXPECT_EQ(piece->transform().parent(), nullptr) << "debris leaves the wall's tree";
  Step(30);
  // The piece must outlast half a second of play; otherwise its absence at the end could come from
  // a timeout and not from the new try.
  ASSERT_TRUE(piece);
  auto* stage = Create("Location 1")->AddComponent<Stage>();
  // The stage is created after the break and is no parent of the debris, so clearing cannot depend
  // on walking the stage's own children. The step that follows lets the destruction take effect.
  stage->InitStage(nullptr);
  Step();
  EXPECT_FALSE(piece);
}

}  // namespace
}  // namespace kf::test
