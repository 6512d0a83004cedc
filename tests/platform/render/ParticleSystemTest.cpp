/*
 * Steps particle systems and trails by fixed amounts of time and checks what is alive, where it is
 * and how it looks. The tests run without a GPU backend and read the components' own state instead
 * of pixels. The particle tests start from one stopped, predictable system, change the few fields
 * they care about, call Play and then step the engine. Particles appear in a step and not in Play
 * itself, so counts are read only after stepping.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/time/Time.h"

namespace kf::test {
namespace {

// Returns a stopped system with one burst of 25 motionless particles that live exactly 1 s,
// emitted over a 0.5 s cycle. The fixed seed keeps runs repeatable, and the zero rate makes the
// burst the only source unless a test changes it. The object belongs to the engine's scene, so the
// pointer must not be used after the engine is gone.
ParticleSystem* AddSystem(RenderEngine& re, const glm::vec3& at = glm::vec3(0)) {
  GameObject* go = re.scene().CreateObject("FX");
  go->transform().SetPosition(at);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->randomSeed = 7;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 25}};
  ps->startLifetime = {1, 1};
  ps->startSpeed = {0, 0};
  ps->duration = 0.5f;
  ps->Stop(true);  // it woke (and played) when added
  return ps;
}

TEST(ParticleSystem, BurstLivesItsLifetimeThenStops) {
  RenderEngine re(false);
  ParticleSystem* ps = AddSystem(re);
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  re.engine->Step(0.1);
  EXPECT_EQ(ps->particleCount(), 25);
  EXPECT_TRUE(ps->isPlaying());
  re.engine->StepFrames(5, 0.1);  // 0.6 s: past the duration, particles alive
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying()) << "still playing while its particles live";
  re.engine->StepFrames(6, 0.1);  // 1.2 s: every particle has died
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
}

TEST(ParticleSystem, RateEmitsOverTimeAndLoopingRepeatsBursts) {
  RenderEngine re(false);
  ParticleSystem* ps = AddSystem(re);
  ps->bursts = {{0, 10}};
  ps->rateOverTime = 20;
  ps->looping = true;
  ps->startLifetime = {10, 10};
  ps->Play();
  re.engine->StepFrames(10, 0.1);  // 1 s = two cycles of 0.5 s
  // Two bursts of 10 plus 20 per second for 1 s give 40. The 10 s lifetime means none has died
  // yet, and the margin of 2 allows for rounding at the cycle and step edges.
  EXPECT_NEAR(ps->particleCount(), 2 * 10 + 20, 2);
}

TEST(ParticleSystem, StopKeepsLivingParticlesAndClearRemovesThem) {
  RenderEngine re(false);
  ParticleSystem* ps = AddSystem(re);
  ps->Play();
  re.engine->Step(0.1);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 25);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  // Clear and play again: a fresh burst.
  ps->Play();
  re.engine->Step(0.1);
  EXPECT_EQ(ps->particleCount(), 25);
}

TEST(ParticleSystem, GravitySizeAndColourOverLife) {
  RenderEngine re(false);
  ParticleSystem* ps = AddSystem(re, {5, 0, 0});
  ps->bursts = {{0, 1}};
  ps->gravityModifier = 1;
  ps->startSize = {2, 2};
  ps->sizeOverLifetime = {1, 0};
  ps->colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
  ps->Play();
  re.engine->StepFrames(6, 0.1);  // born in the first step, then 0.5 s old
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.remainingLifetime, 0.5f, 1e-4);
  // Free fall for 0.5 s at 9.81 is about 1.23 units. Adding it up in 0.1 s steps gives roughly
  // 0.98 or 1.47 depending on whether position or velocity is updated first, and the two bounds
  // accept either.
  EXPECT_LT(p.position.y, -0.9f) << "gravity pulls it down";
  EXPECT_GT(p.position.y, -1.8f);
  EXPECT_NEAR(p.size, 2 * (1 - 0.5f), 0.01f) << "half its life: half its size";
  EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
}

TEST(ParticleSystem, LocalParticlesMoveWithTheObjectWorldOnesStay) {
  RenderEngine re(false);
  ParticleSystem* local = AddSystem(re, {0, 0, 0});
  ParticleSystem* world = AddSystem(re, {0, 0, 0});
  world->simulationSpace = ParticleSpace::World;
  // Point shape and zero start speed leave nothing else to move the particles, so any offset comes
  // from how the object's own move is handled.
  local->shape = world->shape = ParticleShape::Point;
  local->bursts = world->bursts = {{0, 1}};
  local->Play();
  world->Play();
  re.engine->Step(0.1);
  local->transform().SetPosition({3, 0, 0});
  world->transform().SetPosition({3, 0, 0});
  re.engine->Step(0.1);
  EXPECT_NEAR(glm::length(local->particles()[0].position), 0, 1e-4) << "local: relative to the system";
  EXPECT_NEAR(world->particles()[0].position.x, 0, 1e-4) << "world: left where it was born";
}

TEST(ParticleSystem, FollowsGameTimeScale) {
  RenderEngine re(false);
  ParticleSystem* ps = AddSystem(re);
  ps->Play();
  re.engine->Step(0.1);
  Time::SetTimeScale(0);
  // These 30 steps would add up to 3 s, three times the particles' lifetime, if the scale were
  // ignored.
  re.engine->StepFrames(30, 0.1);
  EXPECT_EQ(ps->particleCount(), 25) << "a stopped clock stops the particles ageing";
  // The scale is set through a static call and not on this engine, so it is put back here. The
  // check above is an EXPECT, which lets the test reach this line even when it fails.
  Time::SetTimeScale(1);
}

TEST(ParticleSystem, PlayStopAndClearReachChildSystems) {
  RenderEngine re(false);
  ParticleSystem* parent = AddSystem(re);
  ParticleSystem* child = AddSystem(re);
  // The link must exist before Play, since the parent reaches the child through the transform
  // hierarchy.
  child->transform().SetParent(&parent->transform());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  re.engine->Step(0.1);
  EXPECT_EQ(child->particleCount(), 25);
  parent->Clear();
  EXPECT_EQ(child->particleCount(), 0);
  parent->Stop();
  EXPECT_FALSE(child->isPlaying());
  child->Play();
  EXPECT_FALSE(parent->isPlaying()) << "a child does not start its parent";
}

TEST(ParticleSystem, HugeAuthoredCountsStayWithinMaxParticles) {
  RenderEngine re(false);
  ParticleSystem* ps = AddSystem(re);
  // Two billion still fits a 32-bit int, but adding much to it would not, and the rate below asks
  // for about 1e29 particles per step. The count has to be limited before such numbers are
  // converted or summed.
  ps->bursts = {{0, 2000000000}};
  ps->rateOverTime = 1e30f;
  ps->maxParticles = 500;
  ps->Play();
  re.engine->StepFrames(3, 0.1);
  // Only 0.3 s have passed of a 1 s lifetime, so nothing has died and the count sits exactly at
  // the limit.
  EXPECT_EQ(ps->particleCount(), 500);
}

TEST(TrailRenderer, RecordsPointsAndForgetsOldOnes) {
  RenderEngine re(false);
  GameObject* go = re.scene().CreateObject("Shell");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.25f;
  trail->minVertexDistance = 0.1f;
  // Each move of 0.5 is well over minVertexDistance, so every step adds a point. The last one is
  // at 9 * 0.5 = 4.5, and the newest point has the highest index.
  for (int i = 0; i < 10; ++i) {
    go->transform().SetPosition({i * 0.5f, 0, 0});
    re.engine->Step(0.05);
  }
  // 0.25 s at 0.05 s a frame: the last five or six points remain.
  EXPECT_GE(trail->positionCount(), 5);
  EXPECT_LE(trail->positionCount(), 6);
  EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).x, 4.5f, 1e-4);
  go->transform().SetPosition({4.52f, 0, 0});
  // A step of zero time lets the trail look at the new position without ageing its points. The
  // object is only 0.02 from the last point, under the 0.1 minimum.
  re.engine->Step(0.0);
  EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).x, 4.5f, 1e-4) << "closer than minVertexDistance";
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
}  // namespace kf::test
