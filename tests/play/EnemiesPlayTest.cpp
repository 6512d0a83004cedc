// The fights on the real scenes and the authored stages, headless: the hero
// flies into a soldier, soldiers charge, warn and fire, a shell is swatted or
// bounces, the last death ends the stage's list, glass and doors break at a
// touch and walls only under the hammer.
#include <gtest/gtest.h>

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
#include "enemies/AttackIcon.h"
#include "enemies/BreakableWall.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyControll.h"
#include "enemies/Shatterable.h"
#include "enemies/Shell.h"
#include "enemies/ShellController.h"
#include "enemies/Weapon.h"
#include "platform/anim/RagdollRig.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Prefs.h"
#include "player/AttackEnemy.h"
#include "player/Player.h"
#include "player/PlayerPhysics.h"
#include "player/PlayerStateController.h"
#include "ui/MenuUI.h"

namespace kf {
namespace {

class EnemiesPlayTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    services().Override<IAudioCues>(&audio);
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    // The player agreed to the privacy terms on an earlier start: no consent window takes the drags.
    Prefs::SetInt("gdpr_accepted", 1);
  }
  // The saved level's scene at `stage`, with the hero out of the start elevator and in control.
  void Fight(const char* scene, int level, int stage) {
    FileSystem::SaveFile(GameFile{level, stage});
    ASSERT_TRUE(engine->scenes().LoadSceneNow(scene));
    ASSERT_TRUE(StepUntil([&] { return Level() && MenuUI::Instance && LoadingScreen::IsShown; }, 400));
    Step();
    MenuUI::Instance->Play();
    ASSERT_TRUE(StepUntil([&] { return Level()->CurrentStage(); }, 10));
    stage_ = Level()->CurrentStage();
    auto* start = stage_->startElevator->gameObject().GetComponent<StartElevator>();
    ASSERT_TRUE(StepUntil([&] { return start->heroReleased() && !Hero()->StateController().PlayerControll(); }, 600));
    list = services().FindService<EnemyControll>();
    ASSERT_TRUE(list);
  }
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
  Player* Hero() { return GameHandler::Singleton->Player()->GetComponent<Player>(); }
  std::vector<Enemy*> Enemies() { return list->GetArray(); }
  // The stage's soldier standing lowest (on the floor) or highest, or null.
  Enemy* FloorSoldier(bool highest = false) {
    Enemy* best = nullptr;
    for (Enemy* e : Enemies())
      if (!best || (e->transform().position().y < best->transform().position().y) != highest) best = e;
    return best;
  }
  template <class T>
  T* Breakable() {
    for (IBreakable* b : stage_->Breakables())
      if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
  }
  // The hero stands at `x` on the floor (its centre 0.9 above it), at rest.
  void StandAt(float x, float floorY = 0) { Hero()->PlayerTeleport(Vec3(x, floorY + 0.9f, 0)); }
  std::vector<Shell*> Shells() {
    std::vector<Shell*> out;
    if (auto* sc = services().FindService<ShellController>())
      for (auto& s : sc->Shells())
        if (s) out.push_back(s.get());
    return out;
  }

  test::CountingAudio audio;
  Stage* stage_ = nullptr;
  EnemyControll* list = nullptr;
};

TEST_F(EnemiesPlayTest, ALaunchIntoASoldierKillsItAndItsBodyGoesAfterTheDelay) {
  Fight("LVL$City$1", 1, 1);
  Enemy* target = FloorSoldier();
  ASSERT_TRUE(target);
  const int before = list->EnemiesCount();
  const Vec3 at = target->transform().position();
  StandAt(at.x - 4, at.y);
  Step(2);
  // A flat drag to the right: the flight meets the soldier, so the hero flies at it, faster.
  test::DragAndRelease(*engine, glm::vec2(640, 360), glm::vec2(120, 12), 4);
  EXPECT_TRUE(Hero()->JumpingInEnemy) << "the launch locks on to the soldier";
  Ref<GameObject> body(&target->gameObject());
  ASSERT_TRUE(StepUntil([&] { return target->IsDead(); }, 120));
  EXPECT_FALSE(Hero()->JumpingInEnemy) << "the kill ends the lock-on";
  EXPECT_TRUE(target->Ragdoll()->active());
  EXPECT_EQ(target->renderer->sharedMaterial()->assetName(), "EnemyDead");
  EXPECT_EQ(list->EnemiesCount(), before - 1);
  EXPECT_EQ(Hero()->KilledEnemies(), 1) << "the stage counts the kill";
  EXPECT_GE(audio.Count("Attack"), 1);
  ASSERT_TRUE(StepUntil([&] { return !body; }, 3000)) << "the body goes 3 s of game time later";
}

TEST_F(EnemiesPlayTest, ASoldierThatSeesTheHeroChargesWarnsAndFiresAndTheHeroIsHurt) {
  Fight("LVL$City$1", 1, 3);  // Location 4: a burst gunner on the floor, glass on its left
  Enemy* shooter = FloorSoldier();
  ASSERT_TRUE(shooter);
  const Vec3 at = shooter->transform().position();
  int fired = 0;
  shooter->GetWeapon()->OnFire.Add([&](const Ray&) { ++fired; });
  const int health = Hero()->Health();
  bool iconSeen = false;
  for (int i = 0; i < 900 && Hero()->Health() == health; ++i) {
    StandAt(at.x + 4, at.y);  // in the open to its right, out of the cancellation radius
    Step();
    iconSeen |= shooter->IconAttack() && shooter->IconAttack()->shown();
  }
  EXPECT_TRUE(iconSeen) << "the charge ring showed";
  EXPECT_GE(audio.Count("EnemyPreAttack"), 1) << "the warning at half charge";
  EXPECT_GE(fired, 1);
  EXPECT_LT(Hero()->Health(), health) << "a shot hit";
  EXPECT_TRUE(Hero()->IsInvulnerable) << "and the hero blinks for a while";
}

TEST_F(EnemiesPlayTest, AShellMetHeadOnIsSwattedAndOneMetInAJumpInEnemyFlightBouncesBack) {
  Fight("LVL$City$1", 1, 1);
  Enemy* shooter = FloorSoldier(true);  // on the high platform, with open air to its left
  ASSERT_TRUE(shooter);
  for (Enemy* e : Enemies()) e->StopAttack();  // only the shots this test fires
  Weapon* gun = shooter->GetWeapon();
  const Vec3 at = gun->GetPosFire();
  Player* hero = Hero();
  const int health = hero->Health();
  int swings = 0;
  hero->AttackEnemys().PlayerAttack.Add([&] { ++swings; });

  // Flying at the gun as it fires: the shell is knocked away.
  hero->PlayerTeleport(Vec3(at.x - 7, at.y, 0));
  hero->PlayerPhysics().SetVelocityFly(Vec3(12, 1, 0));
  gun->Fire(hero->transform());
  Ref<Shell> swatted(Shells().back());
  ASSERT_TRUE(StepUntil([&] { return !swatted || swatted->reflected(); }, 60));
  ASSERT_TRUE(swatted) << "swatted, not spent on the hero";
  EXPECT_GE(swings, 1) << "the hero swings at it";
  Step(30);
  EXPECT_EQ(hero->Health(), health);

  // Bullet-proof in a flight at an enemy: the next shell comes back faster.
  hero->PlayerTeleport(Vec3(at.x - 4, at.y, 0));
  hero->OnJumpInEnemy(shooter, true);
  ASSERT_TRUE(hero->InvulnerableToBullets);
  gun->Fire(hero->transform());
  Ref<Shell> bounced(Shells().back());
  const float speed = glm::length(bounced->velocity());
  ASSERT_TRUE(StepUntil([&] { return !bounced || bounced->reflected(); }, 60));
  ASSERT_TRUE(bounced);
  EXPECT_GT(bounced->velocity().x, 0) << "back toward the gun";
  EXPECT_NEAR(glm::length(bounced->velocity()), 3 * speed, 0.1f);
  Step(10);
  EXPECT_EQ(hero->Health(), health);
}

TEST_F(EnemiesPlayTest, WhenTheLastEnemyDiesTheStageHearsThatItsEnemiesAreOver) {
  Fight("LVL$City$1", 1, 2);
  const auto enemies = Enemies();
  ASSERT_GE(enemies.size(), 2u);
  std::vector<std::string> heard;
  list->EnemyDead().Add([&] { heard.push_back("dead"); });
  list->EnemiesOver().Add([&] { heard.push_back("over"); });
  for (Enemy* e : enemies) {
    EXPECT_FALSE(stage_->enemyOver());
    e->TakeDamage(e->Health);  // a lethal hit for every kind, the tank's two lives included
  }
  EXPECT_TRUE(stage_->enemyOver());
  EXPECT_EQ(Hero()->KilledEnemies(), static_cast<int>(enemies.size()));
  ASSERT_EQ(heard.size(), enemies.size() + 1);
  EXPECT_EQ(heard[heard.size() - 2], "over") << "EnemiesOver comes before the last EnemyDead";
  EXPECT_FALSE(stage_->stageCompleted()) << "the stage still ends only at its elevator";
}

TEST_F(EnemiesPlayTest, GlassAndADoorBreakAtATouch) {
  struct Case {
    const char* scene;
    int level, stage;
  } cases[] = {{"LVL$City$1", 1, 3}, {"LVL$City$1", 1, 4}};  // Location 4 has glass, Location 14 a door
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " stage " + std::to_string(c.stage));
    Fight(c.scene, c.level, c.stage);
    auto* pane = Breakable<Shatterable>();
    ASSERT_TRUE(pane);
    for (Enemy* e : Enemies()) e->StopAttack();
    const Vec3 centre = pane->GetCenter();
    for (int i = 0; i < 10 && !pane->IsBroken(); ++i) {
      Hero()->PlayerTeleport(Vec3(centre.x - 0.6f, centre.y, 0));
      Step();
    }
    EXPECT_TRUE(pane->IsBroken());
    EXPECT_GE(audio.Count("GlassBreak"), 1);
    engine->scenes().ResetActive();
    Step();
  }
}

TEST_F(EnemiesPlayTest, AWallBreaksOnlyWhileTheHammerIsActive) {
  Fight("LVL$Industrial$3", 3, 6);  // Location 17
  auto* wall = Breakable<BreakableWall>();
  ASSERT_TRUE(wall);
  for (Enemy* e : Enemies()) e->StopAttack();
  const Vec3 centre = wall->GetCenter();
  auto touch = [&](int frames) {
    for (int i = 0; i < frames && !wall->IsBroken(); ++i) {
      Hero()->PlayerTeleport(Vec3(centre.x - 0.8f, centre.y, 0));
      Step();
    }
  };
  touch(20);
  EXPECT_FALSE(wall->IsBroken()) << "without the hammer a wall stands";
  Hero()->CanBreakWalls = true;  // what the hammer booster sets
  touch(10);
  ASSERT_TRUE(wall->IsBroken());
  EXPECT_GT(wall->Rigidbodies()[0]->velocity().x, 0) << "the debris blows away from the hero";
  EXPECT_EQ(audio.Count("WallBreak"), 1);
}

}  // namespace
}  // namespace kf
