#pragma once
// A headless hero on a floor: the real hero template, the physics module, the
// time control and small stand-ins for the things the hero flies into.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "TestEngine.h"
#include "InputScenarios.h"
#include "audio/IVibration.h"
#include "core/TimeControll.h"
#include "enemies/IEnemies.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "player/HoverJump.h"
#include "player/Player.h"
#include "player/PlayerPhysics.h"

namespace kf::test {

// An enemy as the hero sees it: a box on the "Enemy" layer that counts what is done to it.
class FakeEnemy : public Component, public IHeroEnemy {
 public:
  int moves = 0, stops = 0, damage = 0;
  Vec3 pushed{0.0f};
  Event<> die;
  Component& EnemyComponent() override { return *this; }
  glm::vec3 ColliderCenter() const override { return transform().position(); }
  void StartMove() override { ++moves; }
  void StopMove() override { ++stops; }
  void TakeDamage(int d) override { damage += d; }
  void PushRagdoll(const glm::vec3& impulse) override { pushed = impulse; }
  Event<>& OnDie() override { return die; }
};

// The enemies the hero sees: the ones a test made.
struct FakeEnemies final : IEnemies {
  std::vector<IHeroEnemy*> list;
  Event<> dead, over;
  std::vector<IHeroEnemy*> LiveEnemies() const override { return list; }
  int AliveCount() const override { return static_cast<int>(list.size()); }
  void StartAttacks() override {}
  Event<>& EnemyDead() override { return dead; }
  Event<>& EnemiesOver() override { return over; }
};

struct CountingVibration final : IVibration {
  std::vector<int> calls;  // milliseconds asked
  void Vibrate(int ms) override { calls.push_back(ms); }
  bool VibroActive() const override { return true; }
  void SetActiveVibro(bool) override {}
};

class HeroTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // No level around the hero: no stage yet, no height to keep the camera in.
    run.stage = -1;
    run.height = std::nullopt;
    services().Override<ILevelRun>(&run);
    services().Override<IEnemies>(&enemyList);
    services().Override<IVibration>(&vibration);
    time = Create("Time")->AddComponent<TimeControll>();
    floor = Box("Floor", Vec3(0, -0.5f, 0), Vec3(60, 1, 4), "Map");
    SpawnHero(Vec3(0, 0.9f, 0));
  }

  void SpawnHero(const Vec3& at) {
    hero = test::SpawnHero(at);
    ASSERT_TRUE(hero) << "the hero template must load";
  }

  GameObject* Box(const std::string& name, const Vec3& center, const Vec3& size, const char* layer) {
    return test::Box(scene(), name, center, size, layer);
  }

  FakeEnemy* Enemy(const Vec3& at, const Vec3& size = Vec3(0.8f, 1.8f, 1)) {
    GameObject* go = Box("Enemy", at, size, "Enemy");
    auto* e = go->AddComponent<FakeEnemy>();
    enemies.push_back(e);
    enemyList.list.push_back(e);
    return e;
  }

  // Pointer input in screen pixels, bottom-left origin.
  void Press(glm::vec2 p) { PointerDown(p); }
  void Move(glm::vec2 p) { PointerMove(p); }
  void Release(glm::vec2 p) { PointerUp(p); }
  // Press, hold `frames` frames while dragging by `drag`, release; returns the force of the last held frame.
  Vec3 DragAndRelease(glm::vec2 drag, int frames = 5) {
    Vec3 f(0.0f);
    test::DragAndRelease(*engine, glm::vec2(640, 360), drag, frames, [&] { f = hero->hoverJump().GetTrajectory(); });
    return f;
  }
  Vec3 HeroPos() const { return hero->transform().position(); }
  Vec3 HeroVel() { return hero->PlayerPhysics().GetVelocity(); }

  FakeLevelRun run;
  FakeEnemies enemyList;
  CountingVibration vibration;
  TimeControll* time = nullptr;
  GameObject* floor = nullptr;
  Player* hero = nullptr;
  std::vector<FakeEnemy*> enemies;
};

}  // namespace kf::test
