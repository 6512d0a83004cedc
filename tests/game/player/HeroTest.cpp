// The hero on a real physics floor: the frozen start, launches and facing, the
// time scale while aiming and after release, health, invulnerability, the
// jump-in-enemy mode and the attack test's line of sight.
#include "HeroFixture.h"
#include "economy/IInventory.h"
#include "economy/Inventory.h"

#include "platform/anim/Animator.h"
#include "platform/assets/StateSnapshot.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "player/AnimationControll.h"
#include "player/AnimationMaterial.h"
#include "player/AttackEnemy.h"
#include "player/ContactPhysics.h"
#include "player/PlayerStateController.h"
#include "player/TakeDamag.h"
#include "player/Trajectory.h"

namespace kf::test {
namespace {

TEST_F(HeroTest, FrozenUntilLaunchedThenFlies) {
  const Vec3 start = HeroPos();
  Step(60);
  EXPECT_NEAR(HeroPos().y, start.y, 1e-4f) << "the hero must not fall before a launch or a release";
  EXPECT_TRUE(hero->PlayerPhysics().isStop);
  EXPECT_EQ(hero->rigidbody->constraints(), 126);

  DragAndRelease({0, 0});
  EXPECT_EQ(hero->rigidbody->constraints(), 120);
  EXPECT_FALSE(hero->PlayerPhysics().isStop);
  Step(10);
  EXPECT_GT(HeroPos().y, start.y + 0.2f);
  EXPECT_NEAR(HeroPos().z, 0.0f, 1e-5f);
}

TEST_F(HeroTest, TapLaunchesStraightUpAtMinimumForceAndQuickTapReusesTheLastForce) {
  const Vec3 f = DragAndRelease({0, 0}, 1);
  const float up = hero->forceJumpMin() * HoverJump::ForceToVelocity;
  EXPECT_NEAR(f.x, 0, 1e-4f);
  EXPECT_NEAR(f.y, up, 1e-4f);
  // A press released on the very next frame launches with the force left from before.
  Step(120);
  const glm::vec2 s(300, 300);
  Press(s);
  Step();
  Release(s + glm::vec2(200, 0));
  Step();
  EXPECT_EQ(hero->hoverJump().GetTrajectory(), f);
}

// A drag is measured against the 1080-line screen the interface is laid out on: the same
// gesture (the same share of the screen's height) launches alike in a 720-line window and on a
// 1080- or 1440-line phone, and at 1080 lines a pixel is a pixel.
TEST_F(HeroTest, TheSameGestureLaunchesAlikeOnEveryScreenHeight) {
  struct Screen_ {
    int w, h;
  };
  const glm::vec2 share(0.09f, 0.06f);  // of the screen height: a short drag, below the maximum force
  std::vector<Vec3> forces;
  for (const Screen_ s : {Screen_{1280, 720}, Screen_{1920, 1080}, Screen_{3200, 1440}}) {
    Screen::SetSize(s.w, s.h);
    hero->PlayerTeleport(Vec3(0, 0.9f, 0));
    Step(30);
    forces.push_back(DragAndRelease(share * static_cast<float>(s.h)));
  }
  Screen::SetSize(1280, 720);
  const float s = HoverJump::ForceToVelocity;
  // At 1080 lines: (97.2, 64.8) px, 116.8 long, plus the minimum along it.
  const float len = glm::length(share * 1080.0f) + hero->forceJumpMin();
  EXPECT_NEAR(forces[1].x, len * 0.83205f * s, 0.01f);
  EXPECT_NEAR(forces[1].y, len * 0.5547f * s, 0.01f);
  EXPECT_LT(len, hero->forceJumpMax()) << "the case stays below the clamp";
  for (const Vec3& f : forces) {
    EXPECT_NEAR(f.x, forces[1].x, 1e-3f);
    EXPECT_NEAR(f.y, forces[1].y, 1e-3f);
  }
}

TEST_F(HeroTest, FacingFollowsLaunchesOnceReleasedFromScriptedControl) {
  int rotations = 0;
  hero->PlayerPhysics().PlayerRotate.Add([&](float) { ++rotations; });
  // Still blocked from the scene start: a launch leaves the facing alone.
  DragAndRelease({150, 40});
  EXPECT_EQ(rotations, 0);
  EXPECT_EQ(hero->PlayerPhysics().sideMove, 0);

  hero->StateController().BeginControll();
  hero->StateController().EndControll();
  Step(60);
  DragAndRelease({150, 40});  // to the right: facing -1
  EXPECT_EQ(hero->PlayerPhysics().sideMove, -1);
  Transform& model = *hero->animationMaterial->PlayerSkin;
  EXPECT_NEAR(model.eulerAngles().y, 90.0f, 1e-3f) << "the model turns to face right";
  DragAndRelease({150, 40});
  EXPECT_EQ(rotations, 1) << "two launches the same way turn once";
  DragAndRelease({0, 0});  // straight up counts as left
  EXPECT_EQ(hero->PlayerPhysics().sideMove, 1);
  EXPECT_NEAR(model.eulerAngles().y, 270.0f, 1e-3f);
  EXPECT_EQ(rotations, 2);
}

TEST_F(HeroTest, TimeScaleFallsWhileHeldThenJumpsToOneAndGlides) {
  const glm::vec2 s(640, 360);
  Press(s);
  Step();
  float prev = Time::timeScale();
  ASSERT_FLOAT_EQ(prev, 1.0f);
  bool reachedSlow = false;
  for (int i = 0; i < 90; ++i) {
    Move(s + glm::vec2(i, i));
    Step();
    const float now = Time::timeScale();
    EXPECT_LE(now, prev) << "frame " << i;
    EXPECT_GE(now, 0.0f);
    if (prev <= TimeControll::SlowTime) {
      EXPECT_EQ(now, prev) << "it stops falling at 0.105";
    }
    EXPECT_NEAR(Time::fixedDeltaTime(), now * 0.02f, 1e-7f);
    reachedSlow |= now <= TimeControll::SlowTime + 1e-4f;
    prev = now;
  }
  EXPECT_TRUE(reachedSlow);
  EXPECT_GT(prev, 0.08f);

  Release(s + glm::vec2(90, 90));
  Step();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  prev = 1.0f;
  double gameTime = 0;
  while (time->smoothChangeRunning() && gameTime < 5) {
    Step();
    gameTime += Time::deltaTime();
    EXPECT_LE(Time::timeScale(), prev);
    prev = Time::timeScale();
  }
  EXPECT_NEAR(gameTime, hero->timeForSlow(), 0.05);
  EXPECT_LT(prev, TimeControll::SlowTime + 0.05f);
}

TEST_F(HeroTest, ALongFrameWhileAimingNeverTurnsTimeBack) {
  const glm::vec2 s(640, 360);
  Press(s);
  Step();
  Move(s + glm::vec2(50, 50));
  Step(1, 0.3);  // 7 x 0.3 would take the scale to -1.1
  EXPECT_GE(Time::timeScale(), 0.0f);
  EXPECT_GE(Time::fixedDeltaTime(), 0.0f);
  Step(5);
  Release(s);
  Step();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HeroTest, FlightFollowsTheDrawnPath) {
  hero->StateController().BeginControll();
  hero->StateController().EndControll();  // the body falls onto the floor and rests
  Step(60);
  const Vec3 from = HeroPos();
  const Vec3 f = DragAndRelease({120, 160}, 3);
  // The path of the last held frame, around the position the hero launched from.
  const auto pts = Trajectory::CreateTrajectory(10, 0.05f, glm::length(f), glm::normalize(f));
  const Vec3 predicted = from + Vec3(0, -HoverJump::PathDrop, 0) + pts.back();
  // 0.45 s of simulated flight: the physics steps (0.02 x the gliding time scale) are the flight's clock.
  // (read between the two steps around 0.45 s).
  const double launchedAt = Time::fixedTime();
  double t = 0, prevT = 0;
  Vec3 prevP = HeroPos();
  while (t < 0.45 - 1e-6) {
    prevT = t;
    prevP = HeroPos();
    Step();
    t = Time::fixedTime() - launchedAt;
  }
  const Vec3 at = glm::mix(prevP, HeroPos(), float((0.45 - prevT) / (t - prevT)));
  // The drawn path is the point a quarter unit below the hero's centre.
  const float gap = glm::length(at + Vec3(0, -HoverJump::PathDrop, 0) - predicted);
  EXPECT_LT(gap, 0.2f) << "hero at " << at.x << "," << at.y << " predicted " << predicted.x << "," << predicted.y;
}

TEST_F(HeroTest, HealthIsClampedStoredAndEveryWriteIsAnnounced) {
  std::vector<int> seen;
  hero->OnHealthChanged.Add([&](int h) { seen.push_back(h); });
  EXPECT_EQ(hero->Health(), hero->MaxHealth()) << "a missing key reads as the maximum";
  hero->SetHealth(hero->MaxHealth() + 50);
  hero->SetHealth(hero->MaxHealth());
  hero->SetHealth(-7);
  EXPECT_EQ(seen, (std::vector<int>{hero->MaxHealth(), hero->MaxHealth(), 0}));
  EXPECT_EQ(Prefs::GetInt("CurrHP", -1), 0);
  EXPECT_FALSE(prefs->dirty()) << "health is flushed at once";
  Prefs::SetInt("CurrHP", 5000);  // a stored value out of range reads clamped
  EXPECT_EQ(hero->Health(), hero->MaxHealth());
}

TEST_F(HeroTest, AnUnreadableStoredInventoryIsKeptAsideAndPlayGoesOn) {
  // A store that cannot read anything.
  struct Store : IInventoryStore {
    std::unique_ptr<IInventory> FromJson(const std::string&) const override { return nullptr; }
    std::unique_ptr<IInventory> MakeEmpty() const override { return std::make_unique<Inventory>(); }
  } store;
  services().Override<IInventoryStore>(&store);
  Prefs::SetString("NeedFTUE", "False");  // a returning player: his stored inventory is read
  Prefs::SetString("Inventory", "{broken");
  int inited = 0;
  hero->OnInventoryInited.Add([&](IInventory* inv) { inited += inv != nullptr; });
  LogCapture log;
  hero->LoadInventory();
  EXPECT_EQ(inited, 1);
  EXPECT_TRUE(log.Contains("cannot be read", LogLevel::Error));
  EXPECT_EQ(Prefs::GetString("InventoryUnreadable"), "{broken");
  hero->SaveInventory();
  EXPECT_EQ(Prefs::GetString("Inventory"), R"({"Boosters":[]})");
}

TEST_F(HeroTest, DamageKillsAtZeroAndInvulnerabilityIgnoresHits) {
  hero->SetHealth(30);
  auto vibrations = [&] { return std::count(vibration.calls.begin(), vibration.calls.end(), 200); };
  hero->takeDamag->AddDamag(10);
  EXPECT_EQ(hero->Health(), 20);
  EXPECT_EQ(hero->LoseCountHP, 1);
  EXPECT_TRUE(hero->IsInvulnerable);
  EXPECT_TRUE(hero->blinking());
  // Hits during invulnerability change nothing at all.
  hero->TakeDamage(10);
  EXPECT_EQ(hero->Health(), 20);
  EXPECT_EQ(hero->LoseCountHP, 1);
  EXPECT_EQ(vibrations(), 1);

  Step(int(hero->InvulnerabilityDuration() * 60) + 30);
  EXPECT_FALSE(hero->IsInvulnerable);
  EXPECT_FALSE(hero->blinking());
  EXPECT_FLOAT_EQ(hero->fade(), 1.0f);

  const int deathsBefore = run.deaths;
  hero->SetHealth(3);
  hero->TakeDamage(10);
  EXPECT_EQ(Prefs::GetInt("CurrHP", -1), 0);
  EXPECT_TRUE(hero->IsDead);
  EXPECT_EQ(run.deaths - deathsBefore, 1);
  EXPECT_EQ(hero->gameObject().layer(), Layers::NameToLayer("EnemyDeadParts"));
  // The ragdoll took over the body.
  std::vector<Rigidbody*> bones;
  for (Rigidbody* rb : hero->gameObject().GetComponentsInChildren<Rigidbody>())
    if (rb != hero->rigidbody.get()) bones.push_back(rb);
  ASSERT_FALSE(bones.empty());
  for (Rigidbody* rb : bones) {
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_EQ(rb->gameObject().layer(), Layers::NameToLayer("EnemyDeadParts"));
  }
  hero->Respawn();
  for (Rigidbody* rb : bones) {
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->gameObject().layer(), Layers::NameToLayer("PlayerRagdoll"));
  }
  EXPECT_FALSE(hero->IsDead);
  EXPECT_EQ(hero->gameObject().layer(), Layers::NameToLayer("Player"));
}

TEST_F(HeroTest, InvulnerabilityLastsLongerInRealTimeWhenSlowed) {
  auto realSecondsOfInvulnerability = [&](float scale) {
    TimeControll::SetScaleAndStep(scale);
    hero->StopInvulnerability();
    Step();  // a frame at the new scale, as a hit arrives during play
    hero->Invulnerability(1.0f);
    int frames = 0;
    while (hero->IsInvulnerable && frames < 10000) {
      Step();
      ++frames;
    }
    return frames / 60.0;
  };
  const double normal = realSecondsOfInvulnerability(1.0f);
  const double slowed = realSecondsOfInvulnerability(TimeControll::SlowTime);
  EXPECT_NEAR(normal, 1.0, 2.5 / 60);
  EXPECT_NEAR(slowed, 1.0 / TimeControll::SlowTime, 0.1);
}

TEST_F(HeroTest, LaunchAtAnEnemyFreezesItUntilItDiesOrTheNextPress) {
  FakeEnemy* e = Enemy(Vec3(5, 1.5f, 0));
  hero->StateController().BeginControll();
  hero->StateController().EndControll();
  Step(30);
  const Vec3 f = DragAndRelease({200, 30}, 4);  // the path's chord meets the enemy
  ASSERT_EQ(hero->jumpEnemyTarget.get(), e);
  EXPECT_TRUE(hero->JumpingInEnemy);
  EXPECT_TRUE(hero->InvulnerableToBullets);
  EXPECT_EQ(e->stops, 1);
  EXPECT_EQ(e->die.Count(), 1u) << "subscribed exactly once";
  EXPECT_NEAR(glm::length(HeroVel()), glm::length(f) * hero->jumpInEnemyVelocityMultiplier(), 0.5f);

  e->die();  // the target dies: back to normal speed
  EXPECT_FALSE(hero->JumpingInEnemy);
  EXPECT_FALSE(hero->InvulnerableToBullets);
  EXPECT_GE(e->moves, 2);

  // A new launch at it, then a new press releases it again.
  Step(120);
  hero->PlayerTeleport(Vec3(0, 0.9f, 0));
  Step(30);
  DragAndRelease({200, 30}, 4);
  ASSERT_TRUE(hero->JumpingInEnemy);
  const int movesBefore = e->moves;
  Press({100, 100});
  Step();
  EXPECT_EQ(e->moves, movesBefore + 1);
  EXPECT_FALSE(hero->JumpingInEnemy);
  EXPECT_FALSE(hero->InvulnerableToBullets);
}

TEST_F(HeroTest, AttackHitsATouchingEnemyUnlessAWallBlocksTheLine) {
  // Inside the attack capsule (radius 0.55) but clear of the body (radius 0.35).
  FakeEnemy* e = Enemy(Vec3(0.65f, 0.9f, 0), Vec3(0.3f, 1.8f, 1));
  int attacks = 0;
  hero->AttackEnemys().PlayerAttack.Add([&] { ++attacks; });
  // A thin wall between the hero's centre and the enemy's, inside the attack capsule.
  GameObject* wall = Box("Wall", Vec3(0.42f, 0.9f, 0), Vec3(0.04f, 3, 4), "Map");
  Step(3);
  EXPECT_EQ(e->damage, 0);
  EXPECT_EQ(attacks, 0);
  Destroy(wall);
  Step(2);
  EXPECT_GE(e->damage, 1);
  EXPECT_GE(attacks, 1);
  EXPECT_GT(e->pushed.x, 0) << "pushed away from the hero";
}

TEST_F(HeroTest, PausingDuringAnAimHidesItAndNoLaunchFollows) {
  bool& paused = run.paused;
  const glm::vec2 s(640, 360);
  Press(s);
  Step();
  Move(s + glm::vec2(100, 100));
  Step(3);
  ASSERT_TRUE(hero->hoverJump().Active());
  paused = true;
  Step();
  EXPECT_FALSE(hero->hoverJump().Active());
  Release(s);
  paused = false;
  Step(3);
  EXPECT_TRUE(hero->PlayerPhysics().isStop) << "no launch";
}

TEST_F(HeroTest, ContactEndsClearTheCollisionAndOnlyNonBorderOnesAreReported) {
  ContactPhysics& cp = *hero->contactPhysics;
  int disconnects = 0;
  hero->PlayerPhysics().PlayerDisconnect.Add([&] { ++disconnects; });
  auto collisionWith = [&](GameObject* go) {
    Collision c;
    c.other = go->GetComponent<Collider>();
    ContactPoint p;
    p.normal = Vec3(0, 1, 0);
    c.contacts.push_back(p);
    return c;
  };
  GameObject* border = Box("Border", Vec3(30, 0, 0), Vec3(1, 1, 1), "Border");
  GameObject* wall = Box("Wall", Vec3(-30, 0, 0), Vec3(1, 1, 1), "Map");
  cp.OnCollisionEnter(collisionWith(floor));
  cp.OnCollisionEnter(collisionWith(wall));
  ASSERT_NE(cp.Collision(), nullptr);
  EXPECT_EQ(cp.Collision()->gameObject(), wall) << "the most recent one";
  EXPECT_EQ(hero->PlayerPhysics().CurrentContactNormal(), Vec3(0, 1, 0));
  Collision borderExit = collisionWith(border);
  borderExit.contacts.clear();
  cp.OnCollisionExit(borderExit);
  EXPECT_EQ(disconnects, 0) << "leaving a border raises nothing";
  EXPECT_EQ(cp.Collision(), nullptr) << "but any exit clears the collision";
  cp.OnCollisionEnter(collisionWith(wall));
  Collision floorExit = collisionWith(floor);
  floorExit.contacts.clear();
  cp.OnCollisionExit(floorExit);  // another contact (the wall) is still going on
  EXPECT_EQ(disconnects, 1);
  EXPECT_EQ(cp.Collision(), nullptr);
}

TEST_F(HeroTest, ContactCheckHoldsOnTheGroundAfterALaunchFreesTheBody) {
  hero->StateController().BeginControll();
  hero->StateController().EndControll();
  Step(30);
  ASSERT_FALSE(hero->PlayerPhysics().isStop);
  EXPECT_TRUE(hero->PlayerPhysics().CheckContact());
  EXPECT_TRUE(hero->PlayerPhysics().GetContacts().Down);
  EXPECT_FALSE(hero->PlayerPhysics().GetContacts().Left);
  // A wall touching the right side shows on the right probe only.
  Box("Wall", Vec3(0.35f + 0.25f, 2, 0), Vec3(0.5f, 4, 4), "Map");
  Step();
  const ContactPlayer c = hero->PlayerPhysics().GetContacts();
  EXPECT_TRUE(c.Right);
  EXPECT_FALSE(c.Left);
  EXPECT_FALSE(c.Up);
  // Straight down is refused only while standing; any other direction goes.
  EXPECT_TRUE(hero->PlayerPhysics().CheckJumpInDirection(glm::normalize(Vec3(0.01f, -1, 0))));
}

TEST_F(HeroTest, APressOnTheInterfaceStartsNoAim) {
  ASSERT_TRUE(engine->AddModule(std::make_unique<UiModule>()));
  GameObject* canvasGo = Create("HUD");
  canvasGo->AddComponent<RectTransform>();
  canvasGo->AddComponent<Canvas>();
  GameObject* button = scene().CreateObject("BoosterButton", &canvasGo->transform());
  auto* rt = button->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = glm::vec2(0.5f, 0.5f);
  rt->sizeDelta = glm::vec2(300, 150);  // 490..790 x 285..435 on the 1280x720 screen
  button->AddComponent<Image>();
  Step();
  Press({640, 360});
  Step();
  EXPECT_FALSE(hero->hoverJump().Active()) << "the press belongs to the button";
  Release({640, 360});
  Step();
  Press({100, 100});
  Step();
  EXPECT_TRUE(hero->hoverJump().Active());
}

TEST_F(HeroTest, TeleportCancelsTheAimAndStopsTheBody) {
  Press({100, 100});
  Step();
  Move({300, 200});
  Step(2);
  ASSERT_TRUE(hero->hoverJump().Active());
  hero->PlayerTeleport(Vec3(5, 2, 7));
  EXPECT_FALSE(hero->hoverJump().Active());
  EXPECT_EQ(HeroPos(), Vec3(5, 2, 0)) << "the depth stays";
  EXPECT_EQ(HeroVel(), Vec3(0));
}

TEST_F(HeroTest, LaunchAndLandingReachTheAnimator) {
  Animator& anim = *hero->animationMaterial->controller;
  hero->StateController().BeginControll();
  hero->StateController().EndControll();
  Step(30);
  anim.SetBool("Landing", true);
  DragAndRelease({60, 120});
  EXPECT_FALSE(anim.GetBool("Landing")) << "a launch from the ground clears landing";
  EXPECT_EQ(hero->animationControll().oldAnimation, OldTypeAnimation::StartJump);
  // In mid-air a new launch is a somersault; landing twice sets the flag once.
  Step(10);
  ASSERT_FALSE(hero->PlayerPhysics().CheckContact());
  int saltos = 0;
  hero->PlayerPhysics().PlayerSaltoInFly.Add([&] { ++saltos; });
  DragAndRelease({-60, 60}, 2);
  EXPECT_EQ(saltos, 1);
  hero->PlayerPhysics().SetLanding();
  EXPECT_TRUE(anim.GetBool("Landing"));
  anim.SetBool("Landing", false);
  hero->PlayerPhysics().SetLanding();
  EXPECT_FALSE(anim.GetBool("Landing")) << "a second landing in a row is ignored";
}

TEST_F(HeroTest, SnapshotShowsPositionVelocityAndHealth) {
  const std::string snap = StateSnapshot::Capture();
  EXPECT_NE(snap.find("\"hero\""), std::string::npos) << snap;
  EXPECT_NE(snap.find("\"position\""), std::string::npos);
  EXPECT_NE(snap.find("\"velocity\""), std::string::npos);
  EXPECT_NE(snap.find("\"health\":100"), std::string::npos) << snap;
}

}  // namespace
}  // namespace kf::test
