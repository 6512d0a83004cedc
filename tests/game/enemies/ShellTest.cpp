// Weapons and shells against a hero stand-in: the head-on swat, the bounce off
// a bullet-proof hero, walls, the ray weapon's barrel, the burst's length and
// the resolver's push.
#include <cmath>
#include <string>

#include "EnemyFixture.h"
#include "enemies/BurstShooter.h"
#include "enemies/LaserShell.h"
#include "enemies/RaycastWeapon.h"

namespace kf::test {
namespace {

class ShellTest : public EnemyTest {
 protected:
  // A gun at (0, 0.9) with its barrel along +x (or -x), of the given weapon and shooter.
  Weapon* Gun(const std::string& weapon, const std::string& shooter = R"({"type":"SinglesShooter"})",
              bool facingRight = true) {
    // A yaw of 90 degrees turns the muzzle's local +z onto +x, so its offset of 0.4 puts it at
    // (0.4, 0.9, 0); -90 mirrors that to -x.
    const std::string json = R"({"objects":[{"name":"Gun","rotation":[0,)" + std::string(facingRight ? "90" : "-90") +
                             R"(,0],"components":[{)" + weapon + R"(,"firePoint":"Muzzle"},)" + shooter +
                             R"(],"children":[{"name":"Muzzle","position":[0,0,0.4]}]}]})";
    std::string error;
    // The counter gives each gun a template name of its own, so a test that builds two gets "Gun1"
    // and "Gun2".
    auto t = PutTemplate("Gun" + std::to_string(++guns), json, error);
    EXPECT_TRUE(t) << error;
    // Instantiate takes a rotation, so the template root's own is handed on to keep the yaw set in
    // the JSON.
    GameObject* go = t ? Instantiate(*t, Vec3(0, 0.9f, 0), t->root()->transform().rotation()) : nullptr;
    return go ? go->GetComponent<Weapon>() : nullptr;
  }
  int guns = 0;
};

TEST_F(ShellTest, WhatAShellDoesWhenItMeetsTheHeroOrAWall) {
  FakeHero* hero = SpawnFakeHero(Vec3(8, 0.9f, 0));
  Weapon* gun = Gun(R"("type":"Weapon","shell":"Bullet","Damage":20)");
  ASSERT_TRUE(gun);
  struct Case {
    const char* name;
    Vec3 heroVelocity;
    bool bulletProof, wall;
    int swats, damage;
    bool bounced;
  } cases[] = {
      {"flown into head-on: swatted, harmless", {-12, 0, 0}, false, false, 1, 0, false},
      {"flown along with: it hits", {12, 0, 0}, false, false, 0, 20, false},
      {"standing still: it hits", {0, 0, 0}, false, false, 0, 20, false},
      {"bullet-proof: it bounces back", {0, 0, 0}, true, false, 0, 0, true},
      {"a wall between: only the wall is hit", {0, 0, 0}, false, true, 0, 0, false},
  };
  // A round must leave no shell or wall behind: the next one expects exactly one live shell and a
  // clear path unless it builds its own wall.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    hero->velocity = c.heroVelocity;
    hero->bulletProof = c.bulletProof;
    hero->swats = 0;
    hero->damage.clear();
    // The wall's near face is at x = 3.75, between the muzzle at 0.4 and the front of the hero's
    // capsule at 7.65.
    GameObject* wall = c.wall ? Box(scene(), "Wall", Vec3(4, 2, 0), Vec3(0.5f, 4, 6), "Map") : nullptr;
    Step();
    gun->Fire(hero->transform());
    auto fired = LiveShells();
    ASSERT_EQ(fired.size(), 1u);
    Ref<Shell> shell(fired[0]);
    const Vec3 v0 = shell->velocity();
    EXPECT_NEAR(glm::length(v0), shell->Data().Velocity, 1e-3f);
    bool bounced = false;
    // At 60 steps a second this allows two seconds. The shell may end inside Step, so it is tested
    // again before use.
    for (int i = 0; i < 120 && shell; ++i) {
      Step();
      // Only the first step that shows the reflection is measured, before later motion can change
      // the velocity.
      if (shell && shell->reflected() && !bounced && c.bulletProof) {
        bounced = true;
        const Vec3 v = shell->velocity();
        EXPECT_NEAR(glm::length(v), 3 * glm::length(v0), 0.05f) << "three times as fast";
        // Measured against the reversed shot: a shell going straight back would give 0 degrees.
        const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(v), -glm::normalize(v0))));
        EXPECT_NEAR(angle, 30.0f, 0.5f) << "turned 30 degrees off the way it came";
      }
    }
    EXPECT_EQ(hero->swats, c.swats);
    EXPECT_EQ(hero->Damage(), c.damage);
    EXPECT_EQ(bounced, c.bounced);
    // A bounced shell may still be in flight when the loop ends, so only the other cases demand
    // that it is gone.
    if (!c.bounced) {
      EXPECT_FALSE(shell) << "the shell ends on what it hit (or the floor it fell to)";
    }
    if (shell) Destroy(&shell->gameObject());
    if (wall) Destroy(wall);
    Step();
  }
}

TEST_F(ShellTest, ASwattedShellFallsBackTheWayItCame) {
  FakeHero* hero = SpawnFakeHero(Vec3(8, 0.9f, 0));
  hero->velocity = Vec3(-12, 0, 0);
  Weapon* gun = Gun(R"("type":"Weapon","shell":"Bullet","Damage":20)");
  ASSERT_TRUE(gun);
  Step();
  gun->Fire(hero->transform());
  Ref<Shell> shell(LiveShells().at(0));
  ASSERT_TRUE(StepUntil([&] { return hero->swats > 0; }, 60));
  ASSERT_TRUE(shell);
  // The height is sampled a few steps after the swat, so the later comparison sees the fall and
  // not the knock itself.
  Step(3);
  EXPECT_LT(shell->velocity().x, 0) << "knocked back toward the gun";
  EXPECT_TRUE(shell->body()->useGravity());
  const float y0 = shell->transform().position().y;
  Step(10);
  ASSERT_TRUE(shell);
  EXPECT_LT(shell->transform().position().y, y0) << "and falling";
  ASSERT_TRUE(StepUntil([&] { return !shell; }, 120)) << "the floor ends it";
  EXPECT_TRUE(hero->damage.empty());
}

TEST_F(ShellTest, ALaserBoltFliesAlongTheBarrelAndBouncesOffABulletProofHeroOnce) {
  FakeHero* hero = SpawnFakeHero(Vec3(8, 0.9f, 0));
  hero->bulletProof = true;
  Weapon* gun = Gun(R"("type":"LaserWeapon","shell":"LaserBolt","Damage":25)");
  ASSERT_TRUE(gun);
  Step();
  Transform& above = Create("Above")->transform();
  above.SetPosition(Vec3(0, 9, 0));
  gun->Fire(above);  // meant for a point above: the bolt still goes where the barrel points
  Ref<Shell> bolt(LiveShells().at(0));
  ASSERT_TRUE(dynamic_cast<LaserShell*>(bolt.get()));
  EXPECT_GT(bolt->velocity().x, 19.0f);
  EXPECT_NEAR(bolt->velocity().y, 0, 1e-3f);
  // Zero means no velocity has been sampled yet, so the first sample can't count as a turn.
  float lastX = 0;
  int turns = 0;
  // At 19 or more a second the bolt covers the 7.25 to the hero within 23 steps; the rest of the
  // 60 would show a second bounce.
  for (int i = 0; i < 60 && bolt; ++i) {
    Step();
    if (!bolt) break;
    const float x = bolt->velocity().x;
    // A turn is a change of sign in the horizontal velocity: +, +, -, - counts one.
    if (lastX != 0 && (x > 0) != (lastX > 0)) ++turns;
    lastX = x;
  }
  EXPECT_EQ(turns, 1) << "one bounce, then away";
  EXPECT_TRUE(hero->damage.empty());
}

TEST_F(ShellTest, ARayWeaponHitsOnlyWhereItsBarrelPoints) {
  FakeHero* hero = SpawnFakeHero(Vec3(8, 0.9f, 0));
  struct Case {
    const char* name;
    bool facingRight;
    int damage;
  } cases[] = {{"at the hero", true, 30}, {"away from the hero", false, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    hero->damage.clear();
    Weapon* gun = Gun(R"("type":"RaycastWeapon","Damage":30,"Distance":40,"PushForce":5)", R"({"type":"SinglesShooter"})",
                      c.facingRight);
    ASSERT_TRUE(gun);
    Step();
    int events = 0;
    gun->OnFire.Add([&](const Ray& r) {
      ++events;
      // This holds for the gun facing away too: the event's ray follows the target, while the
      // damage depends on the barrel.
      EXPECT_GT(r.direction.x, 0.99f) << "the event carries the direction to the target";
    });
    gun->Fire(hero->transform());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(hero->Damage(), c.damage);
    Destroy(&gun->gameObject());
    Step();
  }
}

TEST_F(ShellTest, TheResolverPushesTheBodyAlongTheShotUnlessTheHeroIsInvulnerable) {
  FakeHero* hero = SpawnFakeHero(Vec3(8, 0.9f, 0));
  // The hero gets a body so that the push can be read as velocity; without gravity, nothing else
  // should move it.
  auto* body = hero->gameObject().AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  Weapon* gun = Gun(R"("type":"RaycastWeapon","Damage":30,"Distance":40,"PushForce":5)");
  ASSERT_TRUE(gun);
  for (bool invulnerable : {false, true}) {
    SCOPED_TRACE(invulnerable ? "invulnerable" : "vulnerable");
    hero->invulnerable = invulnerable;
    hero->damage.clear();
    // The vulnerable round leaves the body moving at about 5, which would spoil the invulnerable
    // round's check for no push.
    body->SetVelocity(Vec3(0.0f));
    Step();
    gun->Fire(hero->transform());
    EXPECT_EQ(hero->Damage(), 30) << "the relay always hears of it; the hero decides";
    if (invulnerable) {
      EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-4f);
    } else {
      // An impulse of mass x 5 divided by the mass gives a speed of 5, whatever the body weighs.
      EXPECT_NEAR(body->velocity().x, 5.0f, 0.05f) << "mass x push force along the shot";
    }
  }
}

TEST_F(ShellTest, ABurstOfThreeShotsKeepsTheShooterBusyForThreeGaps) {
  FakeHero* hero = SpawnFakeHero(Vec3(30, 0.9f, 0));
  Weapon* gun = Gun(R"("type":"Weapon","shell":"Bullet","Damage":10)",
                    R"({"type":"BurstShooter","ShotsCount":3,"DelayBetweenShots":0.2})");
  ASSERT_TRUE(gun);
  int* shotCount = CountShots(*gun);
  auto* burst = gun->gameObject().GetComponent<BurstShooter>();
  Step();
  // Fired through the shooter, not the weapon as in the other tests, because the shooter spaces
  // out the shots.
  burst->Fire(hero->transform());
  EXPECT_TRUE(burst->IsFiring());
  EXPECT_EQ(*shotCount, 1) << "the first shot goes at once";
  // Shots go at 0, 0.2 and 0.4 s and the last wait ends at 0.6 s. The checks at 0.55 and 0.65 s
  // stand three steps either side of that end.
  Step(33);  // 0.55 s
  EXPECT_TRUE(burst->IsFiring());
  EXPECT_EQ(*shotCount, 3);
  Step(6);  // 0.65 s
  EXPECT_FALSE(burst->IsFiring()) << "the wait follows the last shot too";
  EXPECT_EQ(*shotCount, 3);
}

}  // namespace
}  // namespace kf::test
