// The other enemy kinds on the authored stages, headless: the ninja jumps to
// its next perch and throws, the flying soldier patrols its path, the tank
// loses its hat, lies invincible, gets up and never shoots again, and a launch
// kills every kind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AudioScenarios.h"
#include "GameTest.h"
#include "InputScenarios.h"
#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Stage.h"
#include "core/StartElevator.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyControll.h"
#include "enemies/EnemyNinja.h"
#include "enemies/EnemySoldierFly.h"
#include "enemies/EnemyTank.h"
#include "enemies/Shell.h"
#include "enemies/ShellController.h"
#include "enemies/Weapon.h"
#include "platform/storage/Prefs.h"
#include "player/Player.h"
#include "player/PlayerStateController.h"
#include "ui/MenuUI.h"

namespace kf {
namespace {

class CastPlayTest : public test::GameTest {
 public:
  void SetUp() override {
    GameTest::SetUp();
    services().Override<IAudioCues>(&audio);
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    Prefs::SetInt("gdpr_accepted", 1);
  }
  // The saved level's scene at `stage` (from 0), the hero out of the start elevator and in control.
  void Fight(const char* scene, int level, int stage) {
    ASSERT_NO_FATAL_FAILURE(Enter(scene, level, stage));
    ASSERT_TRUE(StepUntil([&] { return Released(); }, 600));
  }
  // The saved level's scene at `stage`, the hero just put in the start elevator.
  void Enter(const char* scene, int level, int stage) {
    FileSystem::SaveFile(GameFile{level, stage});
    ASSERT_TRUE(engine->scenes().LoadSceneNow(scene));
    ASSERT_TRUE(StepUntil([&] { return Level() && MenuUI::Instance && LoadingScreen::IsShown; }, 400));
    Step();
    MenuUI::Instance->Play();
    ASSERT_TRUE(StepUntil([&] { return Level()->CurrentStage(); }, 10));
    start = Level()->CurrentStage()->startElevator->gameObject().GetComponent<StartElevator>();
    ASSERT_TRUE(start);
    list = services().FindService<EnemyControll>();
    ASSERT_TRUE(list);
  }
  bool Released() { return start->heroReleased() && !Hero()->StateController().PlayerControll(); }
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
  Player* Hero() { return GameHandler::Singleton->Player()->GetComponent<Player>(); }
  template <class T>
  T* Find() {
    for (Enemy* e : list->GetArray())
      if (auto* t = dynamic_cast<T*>(e)) return t;
    return nullptr;
  }
  int ShellsNamed(const std::string& name) {
    int n = 0;
    if (auto* sc = services().FindService<ShellController>())
      for (auto& s : sc->Shells())
        if (s && s->gameObject().name.rfind(name, 0) == 0) ++n;
    return n;
  }
  // The hero 4 units to the left of `e`, at its height, launched flat at it.
  void LaunchAt(Enemy& e) {
    const Vec3 at = e.transform().position();
    Hero()->PlayerTeleport(Vec3(at.x - 4, at.y + 0.9f, 0));
    Step(2);
    test::DragAndRelease(*engine, glm::vec2(640, 360), glm::vec2(120, 12), 4);
  }

  test::CountingAudio audio;
  EnemyControll* list = nullptr;
  StartElevator* start = nullptr;
};

TEST_F(CastPlayTest, ANinjaJumpsToItsNextPerchAndThrowsStars) {
  Fight("LVL$Japan$4", 4, 4);  // Location 9: a ninja on the floor, its perch further along it
  EnemyNinja* ninja = Find<EnemyNinja>();
  ASSERT_TRUE(ninja);
  ASSERT_EQ(ninja->movePoints.size(), 2u) << "its own perch and the one of the route";
  const Vec3 perch = ninja->movePoints[1]->position();
  int thrown = 0;
  ninja->GetWeapon()->OnFire.Add([&](const Ray&) { ++thrown; });
  bool arrived = false, starFlying = false;
  for (int i = 0; i < 1800 && !(arrived && thrown > 0); ++i) {
    // The hero hangs above the start elevator, in sight of both perches, out of the leap.
    Hero()->PlayerTeleport(Vec3(-12.0f, 4.9f, 0));
    Step();
    const Vec3 p = ninja->transform().position();
    arrived |= !ninja->isFly && std::abs(p.x - perch.x) < 1.0f && std::abs(p.y - perch.y) < 1.0f;
    starFlying |= ShellsNamed("Shuriken") > 0;
  }
  ASSERT_FALSE(ninja->jumps().empty()) << "it jumped";
  EXPECT_EQ(ninja->jumps().front(), 1) << "to the next point of its route first";
  EXPECT_TRUE(arrived) << "and stuck to the perch it landed on";
  EXPECT_GE(thrown, 1) << "it threw at the hero";
  EXPECT_TRUE(starFlying) << "a star flew";
}

// Location 9 has soldiers and a ninja in sight of the start elevator. While the car
// brings the hero in, none of them counts down, charges or fires; once he is let
// go the fight begins and they do.
TEST_F(CastPlayTest, NoEnemyFightsTheHeroBeforeTheStartElevatorLetsHimGo) {
  ASSERT_NO_FATAL_FAILURE(Enter("LVL$Japan$4", 4, 4));
  int shots = 0;
  for (Enemy* e : list->GetArray())
    if (Weapon* w = e->GetWeapon()) w->OnFire.Add([&](const Ray&) { ++shots; });
  const int health = Hero()->Health();
  int rideFrames = 0;
  for (; rideFrames < 900 && !Released(); ++rideFrames) {
    Step();
    for (Enemy* e : list->GetArray()) {
      ASSERT_EQ(e->attackTarget.CurrentStartAttackDelay, 0.0f) << e->gameObject().name << " counts down in the ride";
      ASSERT_EQ(e->attackTarget.CurrentAttackDelay, 0.0f) << e->gameObject().name << " charges in the ride";
    }
  }
  ASSERT_TRUE(Released());
  EXPECT_GT(rideFrames, 60) << "the ride takes a while";
  EXPECT_EQ(shots, 0);
  EXPECT_EQ(Hero()->Health(), health) << "no damage before the release";
  // Let go: the cycles run from here, and within seconds someone fires.
  const Vec3 at = Hero()->transform().position();
  for (int i = 0; i < 600 && shots == 0; ++i) {
    Hero()->PlayerTeleport(at);
    Step();
  }
  EXPECT_GT(shots, 0) << "the fight began at the release";
}

TEST_F(CastPlayTest, AFlyingSoldierPatrolsItsPathBackAndForth) {
  Fight("LVL$City$1", 1, 2);  // Location 3: a flyer over the floor
  EnemySoldierFly* flyer = Find<EnemySoldierFly>();
  ASSERT_TRUE(flyer);
  ASSERT_EQ(flyer->points.size(), 2u);
  const float from = flyer->points[0]->position().x, to = flyer->points[1]->position().x;
  const float y = flyer->points[0]->position().y;
  EXPECT_GT(y, 1.0f) << "it flies above the floor";
  bool reachedFar = false, cameBack = false;
  for (int i = 0; i < 3000 && !cameBack; ++i) {
    Hero()->PlayerTeleport(Vec3(-12, 0.9f, 0));  // by the start elevator, out of its way
    Step();
    const Vec3 p = flyer->transform().position();
    EXPECT_NEAR(p.y, y, 0.01f) << "the path is level";
    if (std::abs(p.x - to) < 0.8f) reachedFar = true;
    if (reachedFar && std::abs(p.x - from) < 0.8f) cameBack = true;
  }
  EXPECT_TRUE(reachedFar) << "it flew to the path's end";
  EXPECT_TRUE(cameBack) << "and back to its start";
}

TEST_F(CastPlayTest, TheTanksHatFliesOffItLiesInvincibleGetsUpAndNeverShootsAgain) {
  Fight("LVL$Industrial$3", 3, 1);  // Location 6: a tank on the left platform
  EnemyTank* tank = Find<EnemyTank>();
  ASSERT_TRUE(tank);
  ASSERT_TRUE(tank->hat);
  Ref<Transform> hat = tank->hat;
  int fired = 0;
  tank->GetWeapon()->OnFire.Add([&](const Ray&) { ++fired; });
  LaunchAt(*tank);
  ASSERT_TRUE(StepUntil([&] { return tank->lying(); }, 120)) << "the hit lays it down";
  EXPECT_FALSE(tank->IsDead());
  EXPECT_FALSE(tank->hat) << "the hat left on the first hit";
  ASSERT_TRUE(hat);
  EXPECT_EQ(hat->parent(), tank->transform().parent()) << "it flies on its own body, off the tank";
  EXPECT_TRUE(tank->Invincible) << "and it cannot be hurt while it lies";
  const int health = tank->Health;
  tank->TakeDamage(1);
  EXPECT_EQ(tank->Health, health);
  // The flight's slow motion (a tenth of the speed) stretches the lie and the get-up.
  ASSERT_TRUE(StepUntil([&] { return !tank->lay && !tank->Invincible; }, 4000)) << "it gets up";
  EXPECT_FALSE(tank->IsDead());
  const int firedBefore = fired;
  for (int i = 0; i < 600; ++i) {
    const Vec3 at = tank->transform().position();
    Hero()->PlayerTeleport(Vec3(at.x + 5, at.y + 0.9f, 0));
    Step();
  }
  EXPECT_EQ(fired, firedBefore) << "a tank that has been down never shoots again";
}

struct KindCase {
  const char* name;
  const char* scene;
  int level, stage;
  std::function<Enemy*(CastPlayTest&)> find;
  int launches;  // the tank takes two
};

class CastKillTest : public CastPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(CastKillTest, LaunchesKillTheKind) {
  static const std::vector<KindCase> cases = {
      {"ninja", "LVL$Japan$4", 4, 4, [](CastPlayTest& t) -> Enemy* { return t.Find<EnemyNinja>(); }, 1},
      {"flyer", "LVL$City$1", 1, 2, [](CastPlayTest& t) -> Enemy* { return t.Find<EnemySoldierFly>(); }, 1},
      {"tank", "LVL$Industrial$3", 3, 1, [](CastPlayTest& t) -> Enemy* { return t.Find<EnemyTank>(); }, 2},
      {"robot", "LVL$Industrial$3", 3, 3, [](CastPlayTest& t) -> Enemy* { return t.Find<EnemyRobot>(); }, 1},
  };
  const KindCase& c = cases[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(c.name);
  Fight(c.scene, c.level, c.stage);
  Enemy* e = c.find(*this);
  ASSERT_TRUE(e);
  for (int k = 0; k < c.launches; ++k) {
    // A tank down waits out its invincibility first (in the flight's slow motion).
    // and a ninja is launched at on its perch, not in mid-leap.
    ASSERT_TRUE(StepUntil([&] {
      auto* ninja = dynamic_cast<EnemyNinja*>(e);
      return !e->lay && !e->Invincible && (!ninja || !ninja->isFly);
    }, 4000));
    const int health = e->Health;
    LaunchAt(*e);
    ASSERT_TRUE(StepUntil([&] { return e->Health < health; }, 200)) << "launch " << k + 1 << " hits";
  }
  EXPECT_TRUE(e->IsDead());
}

std::string KindName(const ::testing::TestParamInfo<int>& info) {
  static const char* names[] = {"Ninja", "Flyer", "Tank", "Robot"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Kinds, CastKillTest, ::testing::Range(0, 4), KindName);

}  // namespace
}  // namespace kf
