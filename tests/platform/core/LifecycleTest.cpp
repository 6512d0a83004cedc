/*
 * Drives a headless engine frame by frame and checks when component hooks run and what becomes of
 * objects, transforms and singletons. A recording component writes each hook call as "tag.Hook"
 * into a log that the fixture lends it through a global pointer, so a test acts, steps the engine
 * and compares the log. Clearing the log between phases matters, because creation already writes
 * Awake and OnEnable into it. The last test installs an engine module instead, to record the order
 * of whole-frame hooks around a scene change.
 */
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/EngineModule.h"

namespace kf {
namespace {

// Points at the running fixture's log, and is null between tests, when Add drops what it is given.
std::vector<std::string>* g_log = nullptr;

struct Recorder : Component {
  // Awake and OnEnable run inside AddComponent, before a test can set the tag, so on an active
  // object those two are logged as "r".
  std::string tag = "r";
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  void Add(const char* what) {
    if (g_log) g_log->push_back(tag + "." + what);
  }
  void Describe(FieldVisitor& f) override { f("tag", tag); }
};
KF_REGISTER_COMPONENT(Recorder);

class LifecycleTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log = &log;
  }
  // The pointer is cleared after the base teardown, so hooks raised during teardown still reach a
  // live vector. It must be cleared at all because the vector dies with the fixture.
  void TearDown() override {
    EngineTest::TearDown();
    g_log = nullptr;
  }
  std::vector<std::string> log;
};

// Awake and OnEnable come straight from AddComponent, while Start waits for the first step.
TEST_F(LifecycleTest, FirstFrameRunsHooksInFrameOrder) {
  auto* r = Create()->AddComponent<Recorder>();
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  log.clear();
  // 1/50 s with the default 0.02 s step holds exactly one fixed step; Start comes first.
  engine->time().fixedDeltaTime = 0.02f;
  // With zero elapsed time no fixed step is due, so this frame gives Start, Update and LateUpdate.
  // The next one advances 0.02 s and puts one FixedUpdate ahead of its Update.
  Step(1, 0.0);  // the first frame has no elapsed time
  Step(1, 0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "r.FixedUpdate", "r.Update",
                                           "r.LateUpdate"}));
  (void)r;
}

// Deactivating the parent reaches the child's component at once, parent first, yet leaves the
// child's own active flag set. Destroy only marks the object: references stay valid and no hook
// runs until the step ends.
TEST_F(LifecycleTest, DeactivateAndDestroyRunDisableThenDestroyAtFrameEnd) {
  GameObject* parent = Create("parent");
  GameObject* child = scene().CreateObject("child", &parent->transform());
  auto* a = parent->AddComponent<Recorder>();
  auto* b = child->AddComponent<Recorder>();
  a->tag = "a";
  b->tag = "b";
  Step();
  log.clear();
  parent->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "b.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  log.clear();

  // These references turn false once their target is gone, so they can be tested after the step,
  // when the raw pointers must not be used.
  Ref<GameObject> pr(parent);
  Ref<Recorder> br(b);
  Destroy(parent);
  EXPECT_TRUE(pr);  // still there until the frame ends
  EXPECT_TRUE(log.empty());
  Step();
  EXPECT_FALSE(pr);
  EXPECT_FALSE(br);
  EXPECT_EQ(log.back(), "b.OnDestroy");
  EXPECT_NE(std::find(log.begin(), log.end(), "a.OnDisable"), log.end());
  EXPECT_TRUE(scene().objects().empty());
}

TEST_F(LifecycleTest, DestroyingManyObjectsKeepsTheOthersInOrderAndUpdating) {
  // Every third object goes, some of them with a child; a hook destroys one more.
  struct Taker : Component {
    // Held as a reference, so the hook finds null if the victim has already gone.
    Ref<GameObject> victim;
    void OnDestroy() override {
      if (GameObject* v = victim.get()) v->scene()->DestroyImmediate(v);
    }
  };
  std::vector<GameObject*> all;
  for (int i = 0; i < 30; ++i) {
    GameObject* g = Create("o" + std::to_string(i));
    g->AddComponent<Recorder>()->tag = g->name;
    // Objects 0, 6, 12, 18 and 24 get a child. All five are multiples of three, so each child must
    // vanish with its parent and "kid" must not appear among the surviving names.
    if (i % 6 == 0) scene().CreateObject("kid", &g->transform())->AddComponent<Recorder>()->tag = "kid";
    all.push_back(g);
  }
  // Object 3 is destroyed below, and its OnDestroy then removes object 4 while the scene is still
  // working through its own removals.
  all[3]->AddComponent<Taker>()->victim = Ref<GameObject>(all[4]);
  Step(1, 0.0);
  for (int i = 0; i < 30; i += 3) scene().Destroy(all[i]);
  Step(1, 0.02);
  log.clear();
  // The removals took place in the step before. This one is logged from an empty log, so it shows
  // just which survivors update, and in which order.
  Step(1, 0.02);
  std::vector<std::string> names, updated;
  for (auto& o : scene().objects()) names.push_back(o->name);
  // The seven characters compared include the dot, so "o1.Update" counts as "o1" while
  // "o1.LateUpdate" and "o1.FixedUpdate" do not match.
  for (auto& l : log)
    if (l.size() > 7 && l.substr(l.size() - 7) == ".Update") updated.push_back(l.substr(0, l.size() - 7));
  std::vector<std::string> expect;
  // Of 30 objects, 10 are multiples of three and object 4 falls to the hook, which leaves 19,
  // beginning o1, o2, o5.
  for (int i = 0; i < 30; ++i)
    if (i % 3 != 0 && i != 4) expect.push_back("o" + std::to_string(i));
  EXPECT_EQ(names, expect);
  EXPECT_EQ(updated, expect);
  // The scene keeps working after the gaps close.
  GameObject* late = Create("late");
  late->AddComponent<Recorder>()->tag = "late";
  // The front object is o1, so o2 moves up to the front and the newly created object stays last.
  scene().DestroyImmediate(scene().objects().front().get());
  EXPECT_EQ(scene().objects().back().get(), late);
  EXPECT_EQ(scene().objects().front()->name, "o2");
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
  GameObject* go = Create();
  Ref<GameObject> r(go);
  Time::SetTimeScale(0.5f);
  Destroy(go, 1.0f);
  Step(60);  // one real second = half a game second
  EXPECT_TRUE(r);
  // After 122 steps about 2.03 real seconds have passed, or 1.02 game seconds at half speed, just
  // past the delay of one.
  Step(62);
  EXPECT_FALSE(r);
}

// Adding a component to an inactive object runs no hook, not even Awake, and stepping does not
// change that. Both missed hooks run inside SetActive(true).
TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  GameObject* go = Create();
  go->SetActive(false);
  go->AddComponent<Recorder>();
  EXPECT_TRUE(log.empty());
  Step();
  EXPECT_TRUE(log.empty());
  go->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButAwakes) {
  GameObject* go = Create();
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  log.clear();
  Step(3);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(log.empty()) << log.front();
  r->SetEnabled(true);
  EXPECT_EQ(log.front(), "r.OnEnable");
}

TEST_F(LifecycleTest, WorldTransformFollowsParent) {
  GameObject* parent = Create("p");
  GameObject* child = scene().CreateObject("c", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  parent->transform().SetPosition({10, 5, 0});
  // A quarter turn about z takes the child's local (1,0,0) to (0,1,0). Added to the parent's
  // (10,5,0), that gives (10,6,0).
  parent->transform().SetEulerAngles({0, 0, 90});
  const Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 6, 1e-5);
  // Re-parenting keeps the world pose.
  child->transform().SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().y, 6, 1e-5);
  EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3);
}

TEST_F(LifecycleTest, EulerRoundTripsInGameOrder) {
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 180, 0), Vec3(350, 45, 5), Vec3(30, 0, 270)}) {
    const Vec3 back = EulerFromQuat(QuatFromEuler(e));
    const Quat a = QuatFromEuler(e), b = QuatFromEuler(back);
    // Rotations are compared rather than angles, since different angle triples can mean the same
    // rotation. The absolute value is needed because q and -q are the same rotation too.
    EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f) << e.x << "," << e.y << "," << e.z;
  }
}

struct KeepFirst : Component {
  static KeepFirst* Instance;
  void Awake() override { SingletonKeepFirst(Instance, this); }
  void OnDestroy() override { SingletonClear(Instance, this); }
};
KeepFirst* KeepFirst::Instance = nullptr;
struct Persistent : Component {
  static Persistent* Instance;
  void Awake() override { SingletonPersistent(Instance, this); }
  void OnDestroy() override { SingletonClear(Instance, this); }
};
Persistent* Persistent::Instance = nullptr;

TEST_F(LifecycleTest, SingletonPatterns) {
  auto* first = Create("first")->AddComponent<KeepFirst>();
  GameObject* second = Create("second");
  second->AddComponent<KeepFirst>();
  Ref<GameObject> secondRef(second);
  EXPECT_EQ(KeepFirst::Instance, first);
  Step();
  EXPECT_FALSE(secondRef);  // the later one destroyed its own object

  GameObject* holder = Create("holder");
  GameObject* p = scene().CreateObject("p", &holder->transform());
  // Awake has already detached the object from its holder and moved it to the persistent scene by
  // the time AddComponent returns. That is why it outlives the reset of the active scene below.
  auto* pers = p->AddComponent<Persistent>();
  EXPECT_EQ(Persistent::Instance, pers);
  EXPECT_EQ(p->transform().parent(), nullptr);
  EXPECT_EQ(p->scene(), &engine->scenes().persistent());
  engine->scenes().ResetActive();
  EXPECT_EQ(Persistent::Instance, pers);
  EXPECT_EQ(KeepFirst::Instance, nullptr);  // cleared with its object
}

}  // namespace
}  // namespace kf

namespace kf {
namespace {

// Records the frame hooks of a module, to see where the frame is shown.
struct HookRecorder final : EngineModule {
  std::vector<std::string>* log;
  explicit HookRecorder(std::vector<std::string>* l) : log(l) {}
  const char* Name() const override { return "hooks"; }
  void Render() override { log->push_back("Render"); }
  void Present() override { log->push_back("Present"); }
  void OnSceneUnloading(Scene&) override { log->push_back("Unloading"); }
  void EndFrame() override { log->push_back("EndFrame"); }
};

// The start scene asks for the level on its first frame and the level takes
// long to load: the frame drawn before it (the loading screen) must be shown
// before that load starts, or the first thing a player sees is a black window.
TEST(FrameOrderTest, TheFrameIsShownBeforeASceneLoadAskedForInIt) {
  test::HeadlessEngine world;
  std::vector<std::string> log;
  ASSERT_TRUE(world.engine->AddModule(std::make_unique<HookRecorder>(&log)));
  // The scene's content does not exist, which is enough here: the unloading hook still runs, and
  // its place after Present is what the test looks at.
  world.engine->scenes().SetBuildList({{"Next", "missing-on-purpose"}});
  world.engine->scenes().LoadScene("Next");
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Render", "Present", "Unloading", "EndFrame"}));
}

}  // namespace
}  // namespace kf
