// The authored difficulty steps as a real floor's enemies feel them: the stored
// step's charge time and start delay reach every enemy the floor spawns, a
// harder step shoots a hero standing in the open sooner, and the easiest
// step's cancellation radius spares a hero standing close where the hardest
// step's does not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioScenarios.h"
#include "GameTest.h"
#include "core/BaseLevel.h"
#include "core/DifficultyRepository.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Stage.h"
#include "core/StartElevator.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyControll.h"
#include "enemies/Weapon.h"
#include "platform/assets/Asset.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "player/Player.h"
#include "player/PlayerStateController.h"
#include "ui/MenuUI.h"

namespace kf {
namespace {

class DifficultyPlayTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    services().Override<IAudioCues>(&audio);
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    Prefs::SetInt("gdpr_accepted", 1);
    settings = AssetDatabase::Load<DifficultySettings>("DifficultySettings");
    ASSERT_TRUE(settings);
    ASSERT_GE(settings->DifficultyConfigs.size(), 2u);
  }
  int LastStep() const { return static_cast<int>(settings->DifficultyConfigs.size()) - 1; }
  const DifficultyConfig& Config(int step) const { return settings->DifficultyConfigs[static_cast<std::size_t>(step)]; }

  // The first fight floor of the first level at `step`, the hero just given to the player.
  void Fight(int step) {
    Prefs::SetInt(DifficultyRepository::CurrentDifficultyConfigKey, step);
    FileSystem::SaveFile(GameFile{1, 3});  // Location 4: a burst gunner on the floor, open to its right
    ASSERT_TRUE(engine->scenes().LoadSceneNow("LVL$City$1"));
    ASSERT_TRUE(StepUntil([&] { return Level() && MenuUI::Instance && LoadingScreen::IsShown; }, 400));
    Step();
    MenuUI::Instance->Play();
    ASSERT_TRUE(StepUntil([&] { return Level()->CurrentStage(); }, 10));
    auto* start = Level()->CurrentStage()->startElevator->gameObject().GetComponent<StartElevator>();
    ASSERT_TRUE(StepUntil([&] { return start->heroReleased() && !Hero()->StateController().PlayerControll(); }, 600));
    list = services().FindService<EnemyControll>();
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->GetArray().empty());
  }
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
  Player* Hero() { return GameHandler::Singleton->Player()->GetComponent<Player>(); }
  Enemy* FloorSoldier() {
    Enemy* best = nullptr;
    for (Enemy* e : list->GetArray())
      if (!best || e->transform().position().y < best->transform().position().y) best = e;
    return best;
  }
  // Game seconds until `shooter` first fires at a hero held `dx` to its right on
  // its floor, or a negative value when it has not fired within `limit` seconds.
  double FirstShotAt(Enemy& shooter, float dx, double limit) {
    bool fired = false;
    shooter.GetWeapon()->OnFire.Add([&](const Ray&) { fired = true; });
    const Vec3 at = shooter.transform().position();
    const double t0 = Time::time();
    while (!fired && Time::time() - t0 < limit) {
      Hero()->PlayerTeleport(Vec3(at.x + dx, at.y + 0.9f, 0));
      Step();
    }
    return fired ? Time::time() - t0 : -1.0;
  }

  test::CountingAudio audio;
  std::shared_ptr<DifficultySettings> settings;
  EnemyControll* list = nullptr;
};

TEST_F(DifficultyPlayTest, TheStoredStepsTimingsReachEveryEnemyOfTheFloor) {
  for (int step : {0, LastStep()}) {
    SCOPED_TRACE("step " + std::to_string(step));
    Fight(step);
    if (HasFatalFailure()) return;
    const DifficultyConfig& c = Config(step);
    for (Enemy* e : list->GetArray()) {
      if (e->gameObject().name == "Dummy" || !e->GetWeapon()) continue;
      EXPECT_FLOAT_EQ(e->attackTarget.speedAttack, c.AttackSpeed) << e->gameObject().name;
      EXPECT_GE(e->attackTarget.StartAttackDelay, c.StartAttackDelay.x) << e->gameObject().name;
      EXPECT_LE(e->attackTarget.StartAttackDelay, c.StartAttackDelay.y) << e->gameObject().name;
    }
    engine->ClearScenes();
  }
}

TEST_F(DifficultyPlayTest, AHarderStepShootsAHeroInTheOpenSooner) {
  // Just outside every step's cancellation radius (measured from the hero's middle,
  // 0.9 above the floor); the floor's open stretch right of the gunner ends a
  // little past 4 units, so the easiest radius must stay within it.
  const float r = Config(0).AttackCancellationRadius + 0.2f;
  const float dx = std::sqrt(r * r - 0.81f);
  double first[2] = {0, 0};
  const int steps[2] = {0, LastStep()};
  for (int i = 0; i < 2; ++i) {
    Fight(steps[i]);
    if (HasFatalFailure()) return;
    Enemy* shooter = FloorSoldier();
    ASSERT_TRUE(shooter && shooter->GetWeapon());
    first[i] = FirstShotAt(*shooter, dx, 20.0);
    ASSERT_GT(first[i], 0) << "step " << steps[i] << ": the shooter never fired";
    engine->ClearScenes();
  }
  // Nobody fires before waiting its start delay and charging its shot.
  EXPECT_GE(first[0], Config(0).StartAttackDelay.x + Config(0).AttackSpeed);
  // The hardest step's whole first cycle ends before the easiest step's charge can.
  EXPECT_LT(first[1], Config(0).StartAttackDelay.x + Config(0).AttackSpeed);
}

TEST_F(DifficultyPlayTest, TheEasiestStepSparesAHeroStandingCloseAndTheHardestDoesNot) {
  const float easy = Config(0).AttackCancellationRadius, hard = Config(LastStep()).AttackCancellationRadius;
  ASSERT_GT(easy - hard, 1.0f) << "the steps' radii must leave room between them";
  // Between the two radii (the distance is measured from the hero's middle, 0.9 above the floor).
  const float dx = 0.5f * (easy + hard);
  struct Case {
    int step;
    bool shot;
  } cases[] = {{0, false}, {LastStep(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    Fight(c.step);
    if (HasFatalFailure()) return;
    Enemy* shooter = FloorSoldier();
    ASSERT_TRUE(shooter && shooter->GetWeapon());
    // Long enough for several of the easiest step's cycles.
    const double t = FirstShotAt(*shooter, dx, 3 * (Config(0).StartAttackDelay.y + Config(0).AttackSpeed + 2.0));
    EXPECT_EQ(t > 0, c.shot) << "first shot at " << t;
    engine->ClearScenes();
  }
}

}  // namespace
}  // namespace kf
