// The three boosters on the real hero: what each does, how long it lasts in
// ticked time, when it leaves the inventory, and what ends it early.
#include "HeroFixture.h"
#include "economy/BoosterData.h"
#include "economy/HammerBooster.h"
#include "economy/IBooster.h"
#include "economy/IInventory.h"
#include "enemies/IBreakable.h"
#include "player/AttackEnemy.h"
#include "player/TakeDamag.h"
#include "ui/IHealthBar.h"

namespace kf::test {
namespace {

struct Pulses final : IHealthBar {
  int health = 0, bar = 0;
  void PlayHealthPulseAnim() override { ++health; }
  void PlayHealthbarPulseAnim() override { ++bar; }
};

// A breakable wall touching the hero: it records how it was broken.
struct Wall : Component, IBreakable {
  bool broken = false;
  // Written by the three-argument Break alone; after a plain Break both stay 0, so a test can tell
  // which way the wall was broken.
  float impulse = 0, radius = 0;
  Component& BreakableComponent() override { return *this; }
  bool IsBroken() const override { return broken; }
  bool IsBreakableWall() const override { return true; }
  void Break() override { broken = true; }
  void Break(const glm::vec3&, float i, float r) override {
    broken = true;
    impulse = i;
    radius = r;
  }
};

class BoosterTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    services().Override<IHealthBar>(&pulses);
    hero->InitInventory(nullptr);
    ASSERT_TRUE(hero->Inventory());
    Step(2);  // the hero's start: its sword in the hand
  }
  IInventory& inv() { return *hero->Inventory(); }
  std::shared_ptr<IBooster> Add(BoosterName kind, const char* data) {
    // The shipped data record (resources/Boosters).
    auto b = inv().AddNew(kind, std::dynamic_pointer_cast<BoosterData>(AssetDatabase::Load(ResourceAsset::kAssetKind, data)));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(b) << data;
    return b;
  }
  // The data is built here rather than loaded, so that a test picks the duration its frame counts
  // rely on.
  std::shared_ptr<IBooster> Shield(float duration) {
    auto d = std::make_shared<ShieldData>();
    d->Duration = duration;
    return inv().AddNew(BoosterName::Shield, d);
  }
  std::string Weapon() const {
    // The template's name without the clone's suffix.
    if (!hero->SwordSlot || hero->SwordSlot->childCount() == 0) return "";
    const std::string n = hero->SwordSlot->GetChild(0)->gameObject().name;
    // "HeroHammer(Clone)" gives "HeroHammer"; with no bracket, find returns npos and substr keeps
    // the whole name.
    return n.substr(0, n.find('('));
  }
  void Hit(int damage) { hero->takeDamag->AddDamag(damage); }

  Pulses pulses;
};

TEST_F(BoosterTest, AShieldTurnsEveryHitAwayForItsDurationInTickedTime) {
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    hero->SetHealth(100);
    auto shield = Shield(10.0f);
    hero->UseBooster(*shield);
    ASSERT_TRUE(shield->IsActivated());
    EXPECT_TRUE(hero->_shield->activeSelf());
    Time::SetTimeScale(scale);
    int frames = 0;
    // The cap sits well above the 1200 frames expected at half speed, so a shield that never ends
    // fails the test instead of hanging it.
    while (inv().Contains(shield.get()) && frames < 3000) {
      Hit(40);
      Step();
      Time::SetTimeScale(scale);  // nothing else may change it meanwhile
      ++frames;
    }
    EXPECT_EQ(hero->Health(), 100) << "no hit got through";
    // 10 s of ticked time, ended on the first tick after: 600 frames at full speed, 1200 at half.
    EXPECT_NEAR(frames, 600 / scale, 2);
    EXPECT_FALSE(shield->IsActivated());
    EXPECT_FALSE(hero->_shield->activeSelf());
    EXPECT_FALSE(hero->IsInvulnerable);
    EXPECT_FALSE(hero->InvulnerableToBullets);
    Hit(40);
    EXPECT_EQ(hero->Health(), 60) << "the next hit lands";
    // The hit that just landed started the hero's own invulnerability; left running, it would help
    // the shield turn hits away in the next pass.
    hero->StopInvulnerability();
  }
  EXPECT_EQ(run.used[BoosterName::Shield], 2);
}

TEST_F(BoosterTest, AShieldHoldsThroughTheEndOfAHitsInvulnerabilityAndALaunchAtAnEnemy) {
  Hit(10);
  ASSERT_TRUE(hero->IsInvulnerable) << "the hit's own invulnerability";
  auto shield = Shield(10.0f);
  hero->UseBooster(*shield);
  // Half a second past the hit's invulnerability, which must still fall within the shield's 10 s.
  Step(int(hero->InvulnerabilityDuration() * 60) + 30);
  EXPECT_TRUE(hero->IsInvulnerable) << "the end of the hit's invulnerability leaves the shield up";
  hero->OnJumpInEnemy(nullptr, false);  // a launch at an enemy ends
  EXPECT_TRUE(hero->InvulnerableToBullets);
  Hit(10);
  // Only the first hit counted: 100 - 10 = 90.
  EXPECT_EQ(hero->Health(), 90);
}

TEST_F(BoosterTest, AMedKitHealsUpToTheMaximumAndIsSpentAtFullHealthItStays) {
  const struct {
    int before, after;
    // With a kit of 50: 30 becomes 80, 80 would reach 130 and stops at 100, and 100 is refused.
    bool spent;
  } cases[] = {{30, 80, true}, {80, 100, true}, {100, 100, false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.before);
    hero->SetHealth(c.before);
    // The counters run on from case to case, so each case compares against the values from just
    // before its kit is used.
    const int used = run.used[BoosterName::MedKit], bar = pulses.bar, health = pulses.health;
    auto kit = Add(BoosterName::MedKit, "MedKit");  // heals 50
    hero->UseBooster(*kit);
    EXPECT_EQ(hero->Health(), c.after);
    EXPECT_EQ(inv().Contains(kit.get()), !c.spent);
    EXPECT_EQ(run.used[BoosterName::MedKit], used + (c.spent ? 1 : 0));
    EXPECT_EQ(pulses.health, health + (c.spent ? 1 : 0)) << "the health pulse of a heal";
    EXPECT_EQ(pulses.bar, bar + (c.spent ? 0 : 1)) << "the bar's pulse of a refusal";
    EXPECT_FALSE(kit->IsActivated());
    inv().Remove(kit.get());
  }
}

TEST_F(BoosterTest, TheHammerFliesIntoTheHandInRealTimeAndBreaksWallsUntilItsTimeIsUp) {
  // The box spans 0.2 to 0.4 to the hero's right, within reach of his attack test.
  GameObject* go = Box("Wall", HeroPos() + Vec3(0.3f, 0, 0), Vec3(0.2f, 2, 2), "Breakable");
  auto* wall = go->AddComponent<Wall>();
  run.breakables = {wall};
  Step(3);
  EXPECT_FALSE(wall->broken) << "walls stand without the hammer";
  const std::string own = Weapon();
  ASSERT_FALSE(own.empty()) << "the hero starts with its own weapon in the hand";

  auto hammer = Add(BoosterName::Hammer, "Hammer");
  auto* h = dynamic_cast<HammerBooster*>(hammer.get());
  ASSERT_TRUE(h);
  Time::SetTimeScale(0.1f);  // slow motion: the flight still takes its real 0.45 s
  hero->UseBooster(*hammer);
  ASSERT_TRUE(h->FlyingHammer());
  EXPECT_NEAR(h->FlyingHammer()->transform().position().y, HeroPos().y + 3.0f, 0.05f);
  // Wall breaking starts with the use, not when the hammer arrives in the hand.
  EXPECT_TRUE(hero->CanBreakWalls);
  Step();
  Time::SetTimeScale(0.1f);
  EXPECT_TRUE(wall->broken) << "the attack test breaks walls now";
  EXPECT_FLOAT_EQ(wall->impulse, hero->BreakableWallAttackImpulse());
  EXPECT_FLOAT_EQ(wall->radius, hero->BreakableWallAttackRadius());
  // Starts at 1 for the step already taken above; 0.45 s x 60 gives the 27 frames expected.
  int frames = 1;
  while (h->Flying() && frames < 200) {
    Step();
    Time::SetTimeScale(0.1f);
    ++frames;
  }
  EXPECT_NEAR(frames, 27, 2) << "0.45 s of real time";
  Step(2);
  EXPECT_EQ(Weapon(), "HeroHammer");
  Time::SetTimeScale(1.0f);
  // Ten seconds at full speed, enough for the hammer's time to run out.
  Step(600);
  EXPECT_FALSE(inv().Contains(hammer.get()));
  EXPECT_FALSE(hero->CanBreakWalls);
  Step(2);
  EXPECT_EQ(Weapon(), own) << "the hero's own weapon is back";
}

TEST_F(BoosterTest, AHammerEndedInFlightNeverReachesTheHand) {
  const std::string own = Weapon();
  ASSERT_FALSE(own.empty());
  auto hammer = Add(BoosterName::Hammer, "Hammer");
  auto* h = dynamic_cast<HammerBooster*>(hammer.get());
  hero->UseBooster(*hammer);
  Step(5);
  // Ref follows the object's lifetime and turns false once it is destroyed, so it can still be
  // asked after the hammer is gone.
  Ref<GameObject> flying(h->FlyingHammer());
  ASSERT_TRUE(flying);
  inv().DeactivateActiveBoosters();  // the stage is complete
  EXPECT_FALSE(inv().Contains(hammer.get()));
  EXPECT_FALSE(hero->CanBreakWalls);
  // Longer than the 27 frames of a whole flight, so a hammer still on its way would have reached
  // the hand by now.
  Step(60);
  EXPECT_FALSE(flying) << "the flying hammer is gone";
  EXPECT_EQ(Weapon(), own);
}

TEST_F(BoosterTest, DeathEndsRunningBoostersAndADeadHeroUsesNone) {
  auto hammer = Add(BoosterName::Hammer, "Hammer");
  hero->UseBooster(*hammer);
  // Past the 27-frame flight, so death meets a hammer already in the hand, unlike the test above.
  Step(40);
  hero->TakeDamage(1000);
  ASSERT_TRUE(hero->IsDead);
  EXPECT_FALSE(inv().Contains(hammer.get()));
  EXPECT_FALSE(hero->CanBreakWalls);
  // Below the maximum, so a refused kit cannot be put down to full health; IsDead is left as it
  // was.
  hero->SetHealth(50);
  auto kit = Add(BoosterName::MedKit, "MedKit");
  hero->UseBooster(*kit);
  EXPECT_TRUE(inv().Contains(kit.get()));
  EXPECT_EQ(hero->Health(), 50);
  EXPECT_EQ(run.used[BoosterName::MedKit], 0);
}

TEST_F(BoosterTest, ARunningBoosterIsNotStartedAgain) {
  auto shield = Shield(10.0f);
  hero->UseBooster(*shield);
  Step(60);
  const float ticked = shield->CurrentDuration();
  hero->UseBooster(*shield);
  // No frame passes between the two readings, so only a restart could change the value.
  EXPECT_FLOAT_EQ(shield->CurrentDuration(), ticked);
  EXPECT_EQ(run.used[BoosterName::Shield], 1);
}

}  // namespace
}  // namespace kf::test
