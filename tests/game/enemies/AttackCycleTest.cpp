// The attack cycle on the manual clock: when the warning and the shot come,
// what a blocked line or a close hero does to them, the restart without a
// start delay, the timings the difficulty gives, and the charge ring.
#include <cmath>
#include <string>

#include "EnemyFixture.h"
#include "core/DifficultyConfig.h"
#include "core/IDifficulty.h"
#include "enemies/AttackIcon.h"
#include "enemies/IShooter.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

namespace kf::test {
namespace {

// 0.5 s start delay, 1 s charge, 0.2 s wind-up, 0.4 s rest.
const char* kCycle = R"("StartAttackDelay":0.5,"speedAttack":1.0,"BeforeAttackDelay":0.2,"AfterAttackDelay":0.4)";

class AttackCycleTest : public EnemyTest {
 protected:
  // A "Dummy" keeps its authored timings; the hero stands `dx` to its right.
  void Setup(float dx, const std::string& extra = "", const std::string& enemyExtra = "") {
    hero = SpawnFakeHero(Vec3(dx, 0.9f, 0));
    enemy = Spawn("Dummy", ArmedEnemyJson("Dummy", std::string(kCycle) + extra, enemyExtra), Vec3(0, 0, 0));
    ASSERT_TRUE(enemy && enemy->GetWeapon());
    fired = CountShots(*enemy->GetWeapon());
    Step();  // the enemy joins the list before its first frame
    controller->StartAttacks();
  }
  // Steps until the first shot; the seconds it took, or -1.
  double UntilShot(double limit) {
    const double t0 = Time::time();
    const int before = *fired;
    for (int i = 0; i < static_cast<int>(limit * 60) && *fired == before; ++i) Step();
    return *fired == before ? -1 : Time::time() - t0;
  }

  FakeHero* hero = nullptr;
  Enemy* enemy = nullptr;
  int* fired = nullptr;
};

TEST_F(AttackCycleTest, ACycleWaitsChargesWarnsWindsUpFiresOnceAndRests) {
  Setup(8);
  // Start delay 0.5 + charge 1.0, the warning half-way through the charge.
  Step(58);
  EXPECT_EQ(audio.Count("EnemyPreAttack"), 0);
  Step(4);
  EXPECT_EQ(audio.Count("EnemyPreAttack"), 1) << "the warning at half charge";
  const double first = UntilShot(3) + 62.0 / 60.0;
  EXPECT_NEAR(first, 0.5 + 1.0 + 0.2, 0.05) << "start delay, charge, wind-up, then the shot";
  EXPECT_EQ(*fired, 1);
  EXPECT_EQ(audio.Count("EnemyAttack"), 1);
  // The rest, then a whole new cycle with its start delay: one shot each.
  const double second = UntilShot(4);
  EXPECT_NEAR(second, 0.4 + 0.5 + 1.0 + 0.2, 0.06);
  EXPECT_EQ(*fired, 2);
  EXPECT_EQ(audio.Count("EnemyPreAttack"), 2);
}

// The hero riding in the start elevator (or in a dialogue) stands in the line of
// fire, yet the fight begins only when the player gets him: the full cycle,
// start delay first, counts from the release.
TEST_F(AttackCycleTest, AHeroNotYetInPlayIsNeitherChargedNorShotUntilReleased) {
  hero = SpawnFakeHero(Vec3(8, 0.9f, 0));
  hero->inPlay = false;
  enemy = Spawn("Dummy", ArmedEnemyJson("Dummy", kCycle), Vec3(0, 0, 0));
  ASSERT_TRUE(enemy && enemy->GetWeapon());
  fired = CountShots(*enemy->GetWeapon());
  Step();
  controller->StartAttacks();
  Step(360);
  EXPECT_EQ(*fired, 0) << "six seconds in the car: no shot";
  EXPECT_EQ(audio.Count("EnemyPreAttack"), 0);
  EXPECT_EQ(enemy->attackTarget.CurrentStartAttackDelay, 0.0f) << "the start delay has not begun";
  EXPECT_EQ(enemy->attackTarget.CurrentAttackDelay, 0.0f) << "nor the charge";
  EXPECT_TRUE(hero->damage.empty());
  hero->inPlay = true;
  EXPECT_NEAR(UntilShot(3), 0.5 + 1.0 + 0.2, 0.05) << "released: start delay, charge, wind-up, then the shot";
  // Taken back (riding out): the cycle stands still where it is.
  hero->inPlay = false;
  Step(300);
  EXPECT_EQ(*fired, 1);
}

TEST_F(AttackCycleTest, ABlockedLineHoldsTheWarningAndTheShotWhileTheChargeGrows) {
  Setup(8);
  GameObject* wall = Box(scene(), "Wall", Vec3(4, 2, 0), Vec3(1, 4, 6), "Map");
  Step(150);
  EXPECT_EQ(*fired, 0);
  EXPECT_EQ(audio.Count("EnemyPreAttack"), 0) << "no warning without a line of fire";
  EXPECT_GT(enemy->attackTarget.CurrentAttackDelay, 1.0f) << "the charge still grows";
  Destroy(wall);
  Step();
  EXPECT_GT(UntilShot(1), 0) << "the line clears: the full charge fires after the wind-up";
}

TEST_F(AttackCycleTest, InsideTheCancellationRadiusOnlyAnEnemyThatAttacksWhenNearShoots) {
  // Both stand 1.5 from the hero, inside the default radius of 2.
  Setup(1.5f);
  Enemy* near = Spawn("Dummy", ArmedEnemyJson("Dummy", std::string(kCycle) + R"(,"AttackPlayerIfNear":true)"),
                      Vec3(3, 0, 0));
  ASSERT_TRUE(near);
  int* nearFired = CountShots(*near->GetWeapon());
  Step();
  controller->StartAttacks();
  bool reset = false;
  for (int i = 0; i < 4 * 60; ++i) {
    Step();
    reset |= i > 120 && enemy->attackTarget.CurrentAttackDelay == 0;
  }
  EXPECT_EQ(*fired, 0) << "the hero is too close: the shot of each cycle is skipped";
  EXPECT_TRUE(reset) << "the cycle runs on and starts over";
  EXPECT_EQ(*nearFired, 2) << "an enemy that attacks when near fires every cycle";
}

TEST_F(AttackCycleTest, AfterStopAndStartTheCycleHasNoStartDelay) {
  Setup(8);
  Step(30);
  enemy->StopAttack();
  Step(60);
  EXPECT_EQ(enemy->attackTarget.CurrentAttackDelay, 0.0f) << "nothing charges while stopped";
  enemy->StartAttack();
  EXPECT_NEAR(UntilShot(3), 1.0 + 0.2, 0.05) << "charge and wind-up only";
}

// The difficulty's steps, easiest first, as the repository would give them.
struct Steps final : IDifficulty {
  std::vector<DifficultyConfig> configs;
  int index = 0;
  int CurrentDifficultyIndex() const override { return index; }
  int DifficultyCount() const override { return static_cast<int>(configs.size()); }
  const DifficultyConfig& CurrentConfig() const override { return configs[static_cast<std::size_t>(index)]; }
  void SetDifficultyIndex(int i) override { index = i; }
  void StepUpDifficulty() override {}
  void StepDownDifficulty() override {}
};

TEST_F(AttackCycleTest, TimingsComeFromTheDifficultyUnlessTheEnemyIsTheDummy) {
  Steps steps;
  steps.configs.resize(2);
  steps.configs[0].AttackSpeed = 1.6f;
  steps.configs[0].StartAttackDelay = {2.6f, 3.6f};
  steps.configs[1].AttackSpeed = 0.85f;
  steps.configs[1].StartAttackDelay = {0.6f, 1.2f};
  services().Override<IDifficulty>(&steps);
  struct Case {
    const char* name;
    int step;
  } cases[] = {{"Grunt", 0}, {"Grunt", 1}, {"Dummy", 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at step " + std::to_string(c.step));
    steps.index = c.step;
    for (int k = 0; k < 8; ++k) {
      Enemy* e = Spawn(c.name, ArmedEnemyJson(c.name, kCycle), Vec3(0, 0, 0));
      ASSERT_TRUE(e);
      const AttackTarget& a = e->attackTarget;
      const DifficultyConfig& d = steps.configs[static_cast<std::size_t>(c.step)];
      if (std::string(c.name) == "Dummy") {
        EXPECT_FLOAT_EQ(a.speedAttack, 1.0f);
        EXPECT_FLOAT_EQ(a.StartAttackDelay, 0.5f);
      } else {
        EXPECT_FLOAT_EQ(a.speedAttack, d.AttackSpeed);
        EXPECT_GE(a.StartAttackDelay, d.StartAttackDelay.x);
        EXPECT_LE(a.StartAttackDelay, d.StartAttackDelay.y);
      }
    }
  }
}

TEST_F(AttackCycleTest, TheChargeRingIsEmptyAtTheStartOfEachCycleAndFullWhenTheShotIsDue) {
  Setup(8, "", R"(,"attackIconPrefab":"AttackIcon")");
  auto* icon = enemy->IconAttack();
  ASSERT_TRUE(icon) << "the enemy made its charge icon from the shipped template";
  Image* ring = icon->circleRed.get();
  ASSERT_TRUE(ring);
  EXPECT_FALSE(icon->shown()) << "hidden during the start delay";
  float firstShown = -1, atShot = -1;
  const int before = *fired;
  for (int i = 0; i < 180 && *fired == before; ++i) {
    Step();
    if (icon->shown() && firstShown < 0) firstShown = ring->fillAmount;
    atShot = ring->fillAmount;
  }
  ASSERT_EQ(*fired, before + 1);
  EXPECT_LT(firstShown, 0.05f);
  EXPECT_FLOAT_EQ(atShot, 1.0f);
}

}  // namespace
}  // namespace kf::test
