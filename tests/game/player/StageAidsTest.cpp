// Checkpoints, the camera's stage clamp and the fade, and the flight line
// trimmed at the scenery.
#include "HeroFixture.h"

#include <nlohmann/json.hpp>

#include "QuietServices.h"
#include "core/CheckpointSystem.h"
#include "core/GameHandler.h"
#include "services/IAnalytics.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"
#include "player/BlackoutCamera.h"
#include "player/CameraControll.h"
#include "player/DragToAim.h"
#include "player/LineTrajectory.h"
#include "player/PlayerStateController.h"

namespace kf::test {
namespace {

// Runs the hero's stage helpers on a test engine and compares them with hand-computed results:
// checkpoint order, the clamped camera, the fade, the aiming hint, the flight line and the repair
// of player settings. The fixtures build a small scene in SetUp; the tests then call a component
// or move the hero and read the outcome. The camera tests set the stage limits on the fake level
// run before they move the camera, because the clamp works from those limits. A frame is 1/60 s of
// real time, so frame counts stand for seconds whatever the time scale.
struct CheckpointReports final : QuietAnalytics {
  std::vector<int> ids;
  void ReportCheckpoint(int id) override { ids.push_back(id); }
};

class CheckpointTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The recording analytics go in before the game objects are created, so reports from setup
    // onwards reach this list.
    engine->services().Override<IAnalytics>(&analytics);
    // The run whose statistics keep the reached checkpoints.
    handler = Create("GameHandler")->AddComponent<GameHandler>();
    for (int id : {1, 2, 3}) {
      auto* c = Create("Checkpoint" + std::to_string(id))->AddComponent<Checkpoint>();
      c->_id = id;
      cps.push_back(c);
    }
    system = Create("Checkpoints")->AddComponent<CheckpointSystem>();
    // The list order decides which checkpoint comes next. It is filled after AddComponent has
    // returned, so the system sees an empty list while it is being created; the frame at the end
    // of SetUp runs with the full one.
    for (auto* c : cps) system->_checkpoints.emplace_back(c);
    heroObject = Create("Hero");
    heroObject->AddComponent<Player>();
    Step();
  }
  // Two records of the same entries: the run's statistics drop repeats, while the analytics list
  // keeps them.
  const std::vector<int>& reached() { return handler->LevelFinishStats()->ReachedCheckpoints(); }
  const std::vector<int>& reported() { return analytics.ids; }
  CheckpointReports analytics;
  GameHandler* handler = nullptr;
  std::vector<Checkpoint*> cps;
  CheckpointSystem* system = nullptr;
  GameObject* heroObject = nullptr;
};

TEST_F(CheckpointTest, NextPointsAfterTheReachedOneAndStatisticsKeepEachIdOnce) {
  EXPECT_EQ(system->NextCheckpoint(), cps[0]);
  EXPECT_EQ(system->CurrCheckpoint(), nullptr);
  // Checkpoint 2 is entered without checkpoint 1, so skipping ahead is allowed and the next one
  // follows from the place in the list, not from what was visited.
  cps[1]->Entered(*heroObject);
  EXPECT_EQ(system->CurrCheckpoint(), cps[1]);
  EXPECT_EQ(system->NextCheckpoint(), cps[2]);
  cps[0]->Entered(*heroObject);  // going back points at the one after it again
  EXPECT_EQ(system->NextCheckpoint(), cps[1]);
  cps[1]->Entered(*heroObject);
  cps[2]->Entered(*heroObject);
  EXPECT_EQ(system->NextCheckpoint(), nullptr) << "empty after the last";
  // The entries were 2, 1, 2, 3. The statistics keep the order of first entry and drop the second
  // 2, which the analytics still report.
  EXPECT_EQ(reached(), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(reported(), (std::vector<int>{2, 1, 2, 3})) << "analytics on every entry";
  // Anything but the hero is ignored.
  GameObject* other = Create("Crate");
  // The crate has no Player component, so the count stays at the four entries the hero made.
  cps[0]->Entered(*other);
  EXPECT_EQ(reported().size(), 4u);
}

class CameraTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // An empty height stands for no stage. Tests that need the clamp set a height themselves.
    run.height = std::nullopt;
    engine->services().Override<ILevelRun>(&run);
    GameObject* cam = Create("Camera");
    camera = cam->AddComponent<Camera>();
    // A 60 degree vertical view has a half angle of 30 degrees, which the expected half height and
    // half width below are built on.
    camera->fieldOfView = 60;
    control = Create("CameraControll")->AddComponent<CameraControll>();
    control->GameCamera = camera;
    // The bias is added to the hero's position before the clamp: a hero at y 14 puts the camera at
    // 15.5.
    control->BiasCamera = Vec3(0, 1.5f, 0);
    control->distZ = -18;
    Step();
  }
  FakeLevelRun run;
  Camera* camera = nullptr;
  CameraControll* control = nullptr;
};

TEST_F(CameraTest, FollowsSidewaysAndClampsToTheStageHeight) {
  // No stage: nothing moves.
  camera->transform().SetPosition(Vec3(1, 2, 3));
  control->SetPosition(Vec3(10, 0, 0));
  EXPECT_EQ(camera->transform().position(), Vec3(1, 2, 3));

  run.height = glm::vec2(0, 30);
  // tan(30°) * 18 is about 10.39, so on a stage from 0 to 30 the camera's y may run from 10.39 to
  // 19.61. Beyond that the view would show space outside the stage.
  const float h = std::tan(glm::radians(30.0f)) * 18.0f;  // half the visible height at the hero's depth
  control->SetPosition(Vec3(10, -40, 0));  // far below the floor
  EXPECT_NEAR(camera->transform().position().y, 0 + h, 1e-4f);
  EXPECT_NEAR(camera->transform().position().x, 10, 1e-5f);
  EXPECT_NEAR(camera->transform().position().z, -18, 1e-5f);
  control->SetPosition(Vec3(-250, 14, 0));  // free inside the stage, no limit sideways
  EXPECT_NEAR(camera->transform().position().y, 15.5f, 1e-4f);
  EXPECT_NEAR(camera->transform().position().x, -250, 1e-4f);
  // 100 plus the bias gives 101.5, which is cut back to about 19.61 under the ceiling.
  control->SetPosition(Vec3(0, 100, 0));
  EXPECT_NEAR(camera->transform().position().y, 30 - h, 1e-4f);
}

TEST_F(CameraTest, KeepsInsideTheSideWallsAndCentresANarrowStage) {
  run.height = glm::vec2(0, 30);
  const float w = std::tan(glm::radians(30.0f)) * 18.0f * camera->aspect();  // half the visible width
  // The hero stands 1 unit from a wall in the first two cases. Unless half the view is wider than
  // that, the clamp would not act and those cases would prove nothing.
  ASSERT_GT(w, 1.0f);
  struct Case {
    const char* what;
    glm::vec2 span;
    float heroX, cameraX;
  };
  // At the walls the camera stays half a view width inside the span. The last stage is only w wide
  // while the view needs 2w, so no position satisfies both walls and the camera takes the middle,
  // 10 + w / 2, wherever the hero stands.
  const Case cases[] = {
      {"beside the left wall", {-40, 40}, -39, -40 + w},
      {"beside the right wall", {-40, 40}, 39, 40 - w},
      {"in the middle", {-40, 40}, 3, 3},
      {"a stage narrower than the view", {10, 10 + w}, 11, 10 + w / 2},
  };
  for (const Case& c : cases) {
    run.span = c.span;
    control->SetPosition(Vec3(c.heroX, 5, 0));
    EXPECT_NEAR(camera->transform().position().x, c.cameraX, 1e-3f) << c.what;
  }
}

TEST_F(CameraTest, DragTurnsIntoTheCameraRightAndWorldUp) {
  camera->transform().SetEulerAngles(Vec3(20, 0, 0));  // pitched: up stays the world's
  // Using the camera's own up axis would turn the 4 into about 3.76 upwards and 1.37 in depth at
  // this pitch. World up keeps the drag in the plane of play.
  const Vec3 v = control->TransformFromCameraToWorld({3, 4});
  EXPECT_NEAR(v.x, 3, 1e-5f);
  EXPECT_NEAR(v.y, 4, 1e-5f);
  EXPECT_NEAR(v.z, 0, 1e-5f);
}

TEST_F(CameraTest, FadeTakesHalfASecondOfRealTimeWhateverTheScale) {
  GameObject* go = Create("Fade");
  auto* image = go->AddComponent<Image>();
  auto* fade = go->AddComponent<BlackoutCamera>();
  fade->image = image;
  control->Blackout = fade;
  control->InitGame();
  EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
  // At this scale 0.25 s of real time is only about 0.026 s of game time, so a fade that ran on
  // game time would hardly have moved at the first check.
  Time::SetTimeScale(0.105f);
  run.load.Invoke();  // the level controller's Load event clears the screen
  Step(15);                // 0.25 s of real time
  EXPECT_NEAR(image->fillAmount, 0.5f, 0.05f);
  // 15 + 16 frames make about 0.517 s, one frame more than the half second, so the fill has to
  // stop exactly at 0 and not run below it.
  Step(16);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
  EXPECT_FALSE(fade->toClarification);
  fade->Blackout();
  Step(31);
  EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
}

TEST_F(CameraTest, DragHintHidesAfterItsDelayInRealTime) {
  GameObject* hint = Create("Hint");
  auto* drag = Create("DragToAim")->AddComponent<DragToAim>();
  drag->uiObject = hint;
  auto* second = Create("DragToAim2")->AddComponent<DragToAim>();
  Step();
  // A second hint component does not take over the singleton; the first one keeps it.
  EXPECT_EQ(DragToAim::Singleton, drag);
  (void)second;
  // Without a delay the hint goes at once, with no frame in between.
  drag->Hide();
  EXPECT_FALSE(hint->activeSelf());
  Time::SetTimeScale(0.105f);
  drag->Show();
  // 170 frames fall short of the 3 s and the further 15 bring the total to about 3.08 s. In game
  // time that would be only 0.32 s, and the hint would still be up.
  drag->Hide(3);
  Step(170);  // 2.83 s of real time
  EXPECT_TRUE(hint->activeSelf());
  Step(15);
  EXPECT_FALSE(hint->activeSelf());
}

class LineTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    // The hero template carries the scene's flight line and marker.
    traj = LineTrajectory::Singleton;
    // A fatal failure in SetUp keeps the test body from running, so the pointers read below are
    // never followed when the template lacks a part.
    ASSERT_NE(traj, nullptr);
    ASSERT_TRUE(traj->baseLine);
    ASSERT_TRUE(traj->point);
    line = traj->baseLine.get();
    marker = &traj->point->gameObject();
  }
  LineRenderer* line = nullptr;
  GameObject* marker = nullptr;
  LineTrajectory* traj = nullptr;
};

TEST_F(LineTest, PathIsTrimmedAtAMapWallAndTheMarkerSitsOnTheHit) {
  // The wall is 0.5 thick and centred on x = 4, so its near face is at 3.75, between the points at
  // x = 3 and x = 4.
  Box("Wall", Vec3(4, 3, 0), Vec3(0.5f, 6, 4), "Map");
  Step();
  std::vector<Vec3> pts;
  for (int i = 0; i < 10; ++i) pts.push_back(Vec3(i * 1.0f, 2.0f, 0));
  bool hit = false;
  const auto trimmed = LineTrajectory::TrimPath(pts, 0.35f, hit);
  ASSERT_TRUE(hit);
  // The trimmed path is just the start and the hit; the points at x = 1 to 3 on the way are not
  // kept.
  ASSERT_EQ(trimmed.size(), 2u);
  EXPECT_EQ(trimmed[0], pts[0]);
  EXPECT_NEAR(trimmed[1].x, 3.75f, 0.05f) << "the wall's face";

  // Drawn: projected onto the sphere of radius 14 around the camera, the last point doubled.
  GameObject* camGo = Create("Camera");
  camGo->AddComponent<Camera>();
  camGo->tag = "MainCamera";
  camGo->transform().SetPosition(Vec3(0, 2, -18));
  Step();
  traj->UpdateTrajectory(pts, *hero);
  // Two trimmed points plus the repeated last one.
  ASSERT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(1), line->GetPosition(2));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(glm::length(line->GetPosition(i) - Vec3(0, 2, -18)), 14.0f, 1e-3f);
  EXPECT_EQ(marker->transform().position(), line->GetPosition(1));

  // Nothing in the way: the whole path, no doubled end.
  bool clear = true;
  std::vector<Vec3> high;
  // The wall's top is at y = 6, so a path at 12 passes well above it, and with x ending at 2.7 it
  // also stops short of the face.
  for (int i = 0; i < 10; ++i) high.push_back(Vec3(i * 0.3f, 12.0f, 0));
  // The flag goes in as true, so reading false afterwards shows that TrimPath writes it on a miss
  // as well as on a hit.
  EXPECT_EQ(LineTrajectory::TrimPath(high, 0.35f, clear).size(), 10u);
  EXPECT_FALSE(clear);
}

TEST_F(LineTest, LineAndMarkerShowExactlyWhileAiming) {
  traj->HideTrajectory();
  EXPECT_FALSE(line->gameObject().activeSelf());
  const glm::vec2 s(640, 360);
  Press(s);
  // Line and marker appear with the press itself, before any drag gives the shot a direction.
  Step();
  EXPECT_TRUE(line->gameObject().activeSelf());
  EXPECT_TRUE(marker->activeSelf());
  Move(s + glm::vec2(80, 80));
  Step(2);
  EXPECT_EQ(line->positionCount(), 10);
  Release(s);
  Step();
  EXPECT_FALSE(line->gameObject().activeSelf());
  EXPECT_FALSE(marker->activeSelf());
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

TEST_F(HeroTest, CheckpointTriggerSeesTheHeroBody) {
  GameObject* cpGo = Box("Checkpoint", Vec3(3, 1, 0), Vec3(1, 3, 4), "Default");
  auto* cp = cpGo->AddComponent<Checkpoint>();
  cp->_id = 7;
  int reached = 0;
  // The comparison adds 1 only when the event hands over this very checkpoint; any other pointer
  // would leave the count short.
  cp->Reached.Add([&](Checkpoint* c) { reached += c == cp; });
  Step(2);
  EXPECT_TRUE(cpGo->GetComponent<Collider>()->isTrigger()) << "made a trigger volume when created";
  hero->StateController().BeginControll();
  hero->StateController().EndControll();
  // The box covers x from 2.5 to 3.5, so this puts the hero inside it. The physics frames that
  // follow deliver the trigger contact.
  hero->PlayerTeleport(Vec3(3, 0.9f, 0));
  Step(3);
  EXPECT_EQ(reached, 1);
  // The hero has to leave the box first, or the next teleport would not count as a new entry.
  hero->PlayerTeleport(Vec3(-3, 0.9f, 0));
  Step(3);
  hero->PlayerTeleport(Vec3(3, 0.9f, 0));
  Step(3);
  EXPECT_EQ(reached, 2) << "every entry";
}

struct ConfigCase {
  const char* json;
  const char* complaint;  // in the logged error; empty: nothing to fix
  // Expected values after Sanitize, not the ones written in the JSON.
  float min, max;
  int health;
};

TEST(PlayerConfigTest, UnworkableValuesAreLoggedAndReplaced) {
  // Keys missing from the JSON keep the defaults 300, 500 and 3. A maximum below the minimum is
  // raised to it, so 500 and 100 become 500 and 500, while a negative minimum or zero health falls
  // back to its default.
  const ConfigCase cases[] = {
      {R"({"ForceJumpMin": 200, "ForceJumpMax": 400, "MaxHealth": 50})", "", 200, 400, 50},
      {R"({"ForceJumpMin": 500, "ForceJumpMax": 100})", "ForceJumpMax", 500, 500, 3},
      {R"({"ForceJumpMin": -5})", "ForceJumpMin", 300, 500, 3},
      {R"({"MaxHealth": 0})", "MaxHealth", 300, 500, 3},
  };
  for (const auto& c : cases) {
    PlayerConfig cfg;
    ReadContext ctx;
    ASSERT_TRUE(ReadObjectFields(cfg, Json::parse(c.json), ctx, {})) << c.json;
    // Opened after the JSON is read and anew for each case, so it holds only what this Sanitize
    // call logs.
    LogCapture log;
    cfg.Sanitize();
    if (*c.complaint) EXPECT_TRUE(log.Contains(c.complaint, LogLevel::Error)) << c.json;
    else EXPECT_EQ(log.Errors(), "") << c.json;
    EXPECT_EQ(cfg.ForceJumpMin, c.min) << c.json;
    EXPECT_EQ(cfg.ForceJumpMax, c.max) << c.json;
    EXPECT_EQ(cfg.MaxHealth, c.health) << c.json;
  }
}

TEST(PlayerConfigTest, TheShippedConfigLoadsClean) {
  AssetDatabase::SetRoot(KF_SOURCE_ASSETS_DIR);
  // Opened before the load, unlike in the test above, so errors from reading the asset count too.
  LogCapture log;
  auto cfg = AssetDatabase::Load<PlayerConfig>("PlayerConfig");
  ASSERT_TRUE(cfg);
  cfg->Sanitize();
  EXPECT_EQ(log.Errors(), "");
  // Stricter than Sanitize, which accepts equal limits: the shipped values must leave a real range
  // of jump force.
  EXPECT_LT(cfg->ForceJumpMin, cfg->ForceJumpMax);
}

}  // namespace
}  // namespace kf::test
