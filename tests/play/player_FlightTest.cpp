// A whole flight in a real stage: a scripted drag and release sends the hero
// along the drawn path; it collides, slides and comes to rest inside the stage,
// and the state snapshot shows it. With KF_HERO_SHOTS=DIR the same run draws
// offscreen and writes frames mid-aim and mid-flight there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/TimeControll.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Asset.h"
#include "platform/assets/StateSnapshot.h"
#include "platform/assets/Template.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WindowModule.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "player/ContactPhysics.h"
#include "GameScenarios.h"
#include "player/HoverJump.h"
#include "player/LineTrajectory.h"
#include "player/Player.h"
#include "player/PlayerPhysics.h"
#include "player/PlayerStateController.h"

namespace kf {
namespace {

struct Flight {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PrefsStore> prefs;
  RenderModule* render = nullptr;
  Player* hero = nullptr;
  std::string shots;
  test::FakeLevelRun run;
  std::unique_ptr<GameRoot> root;

  Flight() {
    if (const char* d = std::getenv("KF_HERO_SHOTS")) shots = d;
    AssetDatabase::SetRoot(KF_SOURCE_ASSETS_DIR);
    RenderSettings::ResetDefaults();
    engine = std::make_unique<Engine>();
    prefs = std::make_unique<PrefsStore>(":memory:");
    Prefs::SetStore(prefs.get());
    EngineOptions o;
    o.headless = shots.empty();
    o.width = 1280;
    o.height = 720;
    o.extra["keepFrames"] = "1";
    engine->SetOptions(o);
    Screen::SetSize(1280, 720);
    engine->AddModule(std::make_unique<PhysicsModule>());
    if (!shots.empty()) {
      engine->AddModule(std::make_unique<WindowModule>());
      auto r = std::make_unique<RenderModule>();
      render = r.get();
      engine->AddModule(std::move(r));
    }
    root = std::make_unique<GameRoot>(engine->services());
    engine->scenes().ResetActive("Flight");
    // The stage's vertical extent and number, as the level run reports them.
    run.stage = 1;
    run.height = glm::vec2(0, 9);
    engine->services().Override<ILevelRun>(&run);
    Input::Reset();
  }
  ~Flight() {
    Input::Reset();
    engine->ClearScenes();
    root.reset();
    engine.reset();
    Prefs::SetStore(nullptr);
    RenderSettings::ResetDefaults();
  }
  Scene& scene() { return engine->scenes().active(); }
  void Shot(const std::string& name) {
    if (render) render->SaveScreenshot(shots + "/" + name + ".png");
  }
};

struct Launch {
  const char* name;
  glm::vec2 drag;  // screen pixels
  bool slides;     // lands at a shallow angle and slides on
};

class PlayerFlight : public ::testing::TestWithParam<Launch> {};

TEST_P(PlayerFlight, DragReleaseFlyCollideSlideAndRestInARealStage) {
  const Launch launch = GetParam();
  Flight w;
  LogCapture log;
  auto stage = AssetDatabase::Load<Template>("Location 1");
  ASSERT_TRUE(stage) << "the level data's first stage";
  Instantiate(*stage);

  GameObject* cam = w.scene().CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->fieldOfView = 28;  // frames the 9-unit floor from 18 units away
  GameObject* sun = w.scene().CreateObject("Sun");
  sun->transform().SetEulerAngles(Vec3(38, 35, 0));
  sun->AddComponent<Light>();
  Instantiate(*AssetDatabase::Load<Template>("HeroKit"));
  GameObject* go = Instantiate(*AssetDatabase::Load<Template>("Hero"), Vec3(-12.5f, 0.9f, 0), Quat(1, 0, 0, 0));
  w.hero = go->GetComponent<Player>();
  ASSERT_TRUE(w.hero);
  int contacts = 0;
  w.hero->contactPhysics->Enter.Add([&](const Collision&) { ++contacts; });

  // The start elevator hands the hero over: scripted control ends.
  w.engine->StepFrames(5);
  w.hero->StateController().BeginControll();
  w.hero->StateController().EndControll();
  w.engine->StepFrames(40);
  const Vec3 start = w.hero->transform().position();
  ASSERT_NEAR(start.y, 0.9f, 0.05f) << "standing on the floor";

  // Drag right and a little up, as a finger would, over 8 frames.
  const glm::vec2 press(420, 300);
  Input::Push({InputEvent::Type::PointerDown, press});
  w.engine->Step();
  for (int i = 1; i <= 8; ++i) {
    Input::Push({InputEvent::Type::PointerMove, press + launch.drag * (i / 8.0f)});
    w.engine->Step();
  }
  ASSERT_TRUE(w.hero->hoverJump().Active());
  ASSERT_TRUE(w.hero->hoverJump().points());
  const Vec3 predicted = w.hero->hoverJump().points()->back();
  const Vec3 force = w.hero->hoverJump().GetTrajectory();
  EXPECT_LT(Time::timeScale(), 0.5f) << "slow motion while aiming";
  EXPECT_TRUE(LineTrajectory::Singleton->baseLine->gameObject().activeSelf());
  w.Shot(std::string("hero_") + launch.name + "_mid_aim");

  Input::Push({InputEvent::Type::PointerUp, press + launch.drag});
  w.engine->Step();
  EXPECT_FALSE(LineTrajectory::Singleton->baseLine->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

  // 0.45 s of simulated flight, the span the ten points cover.
  // Physics steps are the flight's clock: the position at 0.45 s is read between the two
  // steps around it (a step is 0.02 x the gliding time scale long).
  const double launchedAt = Time::fixedTime();
  float highest = start.y;
  int frames = 0;
  double prevT = 0;
  Vec3 prevP = w.hero->transform().position();
  while (Time::fixedTime() - launchedAt < 0.45 - 1e-6 && frames < 2000) {
    prevT = Time::fixedTime() - launchedAt;
    prevP = w.hero->transform().position();
    w.engine->Step();
    highest = std::max(highest, w.hero->transform().position().y);
    if (++frames == 12) w.Shot(std::string("hero_") + launch.name + "_mid_flight");
  }
  const double nowT = Time::fixedTime() - launchedAt;
  const Vec3 at = glm::mix(prevP, w.hero->transform().position(), float((0.45 - prevT) / (nowT - prevT)));
  EXPECT_GT(highest, start.y + 0.1f) << "the hero left the ground";
  // The drawn path is that of the point a quarter unit below the hero's centre.
  const float gap = glm::length(at + Vec3(0, -HoverJump::PathDrop, 0) - predicted);
  const float rawGap = glm::length(at - predicted);
  std::printf("[flight %s] launch (%.2f, %.2f) u/s; after %.3f s of flight the hero is at (%.3f, %.3f), the last "
              "predicted point (%.3f, %.3f): %.3f apart at the path's own point, %.3f from the hero's centre\n",
              launch.name, force.x, force.y, 0.45, at.x, at.y, predicted.x, predicted.y, gap, rawGap);
  EXPECT_LT(gap, 0.2f);

  // It lands, slides and comes to rest inside the stage.
  float landedX = 0;
  bool landed = false;
  int still = 0;
  for (frames = 0; frames < 6000 && still < 30; ++frames) {
    w.engine->Step();
    const Vec3 p = w.hero->transform().position();
    if (!landed && w.hero->PlayerPhysics().GetContacts().Down) {
      landed = true;
      landedX = p.x;
    }
    still = glm::length(w.hero->PlayerPhysics().GetVelocity()) < 0.02f ? still + 1 : 0;
  }
  const Vec3 rest = w.hero->transform().position();
  std::printf("[flight %s] landed at x = %.2f, came to rest at (%.2f, %.2f) after %d more frames; slide %.2f units\n",
              launch.name, landedX, rest.x, rest.y, frames, rest.x - landedX);
  EXPECT_TRUE(landed);
  EXPECT_GT(contacts, 0) << "it collided";
  if (launch.slides) {
    EXPECT_GT(std::fabs(rest.x - landedX), 0.05f) << "it slid";
  }
  EXPECT_EQ(still, 30) << "it came to rest";
  EXPECT_GT(rest.x, -14.0f);
  EXPECT_LT(rest.x, 14.0f);
  EXPECT_TRUE(w.hero->PlayerPhysics().GetContacts().Down) << "resting on a floor or a platform";
  EXPECT_GT(rest.y, 0.85f);
  EXPECT_LT(rest.y, 9.0f);
  EXPECT_NEAR(rest.z, 0.0f, 1e-4f);
  w.Shot(std::string("hero_") + launch.name + "_at_rest");

  const std::string snap = StateSnapshot::Capture();
  EXPECT_NE(snap.find("\"hero\":{\"position\""), std::string::npos) << snap;
  EXPECT_NE(snap.find("\"velocity\""), std::string::npos);
  EXPECT_NE(snap.find("\"health\":100"), std::string::npos);
  EXPECT_EQ(log.Errors(), "");
}

// A flat skim across the floor (it slides on) and a steep throw that meets the ceiling and
// drops onto a platform, where it stops dead.
INSTANTIATE_TEST_SUITE_P(Launches, PlayerFlight,
                         // The skim is a low launch that lands and slides on short of the floor's
                         // chest (x = -1.5); a drag counts 1.5 times its pixels in this 720-line window.
                         ::testing::Values(Launch{"skim", {80, 10}, true}, Launch{"steep", {110, 120}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the main floor of every stage, the physics engine's contact normal is not
// exactly (0, 1, 0); the floor clamp must still take the downward part out of a
// drag down and sideways, so the hero slides instead of hopping.
class FloorClamp : public ::testing::TestWithParam<const char*> {};

TEST_P(FloorClamp, ADragDownAndSidewaysAimsAlongTheRealFloor) {
  for (const float side : {-1.0f, 1.0f}) {
    Flight w;
    auto stage = AssetDatabase::Load<Template>(GetParam());
    ASSERT_TRUE(stage);
    Instantiate(*stage);
    Instantiate(*AssetDatabase::Load<Template>("HeroKit"));
    GameObject* go = Instantiate(*AssetDatabase::Load<Template>("Hero"), Vec3(-12.5f, 0.9f, 0), Quat(1, 0, 0, 0));
    w.hero = go->GetComponent<Player>();
    ASSERT_TRUE(w.hero);
    w.engine->StepFrames(5);
    w.hero->StateController().BeginControll();
    w.hero->StateController().EndControll();
    w.engine->StepFrames(40);
    ASSERT_NEAR(w.hero->transform().position().y, 0.9f, 0.05f) << "standing on the main floor";
    const auto n = w.hero->PlayerPhysics().CurrentContactNormal();
    ASSERT_TRUE(n) << "touching the floor";
    if (side < 0) std::printf("[floor %s] contact normal (%.9f, %.9f, %.9f)\n", GetParam(), n->x, n->y, n->z);
    EXPECT_GT(n->y, 0.999f);

    const glm::vec2 press(640, 400);
    Input::Push({InputEvent::Type::PointerDown, press});
    w.engine->Step();
    for (int i = 1; i <= 6; ++i) {
      Input::Push({InputEvent::Type::PointerMove, press + glm::vec2(side * 150, -200) * (i / 6.0f)});
      w.engine->Step();
    }
    const Vec3 force = w.hero->hoverJump().GetTrajectory();
    EXPECT_EQ(force.y, 0.0f) << "no part of the aim points into the floor; side " << side;
    EXPECT_GT(force.x * side, 0.0f) << "the sideways part stays; side " << side;
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, FloorClamp, ::testing::Values("Location 1", "Location 2", "Location 3", "Location 4",
                                                                "Location 5", "Location 6", "Location 7", "Location 13",
                                                                "Location 14", "Location 15", "Location 16", "Location 17",
                                                                "Location 18", "Location 19", "Location 20", "Location 21",
                                                                "Location 22", "Location 23", "Location 24"),
                         [](const auto& info) {
                           std::string n = info.param;
                           n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                           return n;
                         });

}  // namespace
}  // namespace kf
