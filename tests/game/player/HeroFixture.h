#pragma once
// A headless hero on a floor: the real hero template, the physics module, the
// time control and small stand-ins for the things the hero flies into.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "core/TimeControll.h"
#include "platform/assets/Template.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "player/GameLinks.h"
#include "player/HeroTargets.h"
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

class HeroTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameLinks::ResetAll();
    HeroTargets::ResetAll();
    Input::Reset();
    ASSERT_TRUE(engine->AddModule(std::make_unique<PhysicsModule>()));
    time = Create("Time")->AddComponent<TimeControll>();
    floor = Box("Floor", Vec3(0, -0.5f, 0), Vec3(60, 1, 4), "Map");
    SpawnHero(Vec3(0, 0.9f, 0));
  }
  void TearDown() override {
    Input::Reset();
    GameLinks::ResetAll();
    HeroTargets::ResetAll();
    EngineTest::TearDown();
  }

  void SpawnHero(const Vec3& at) {
    auto t = AssetDatabase::Load<Template>("Hero");
    ASSERT_TRUE(t) << "the hero template must load";
    GameObject* go = Instantiate(*t, at, Quat(1, 0, 0, 0));
    ASSERT_TRUE(go);
    hero = go->GetComponent<Player>();
    ASSERT_TRUE(hero);
  }

  GameObject* Box(const std::string& name, const Vec3& center, const Vec3& size, const char* layer) {
    GameObject* go = Create(name);
    go->transform().SetPosition(center);
    go->SetLayer(Layers::NameToLayer(layer));
    auto* b = go->AddComponent<BoxCollider>();
    b->SetSize(size);
    return go;
  }

  FakeEnemy* Enemy(const Vec3& at, const Vec3& size = Vec3(0.8f, 1.8f, 1)) {
    GameObject* go = Box("Enemy", at, size, "Enemy");
    auto* e = go->AddComponent<FakeEnemy>();
    enemies.push_back(e);
    HeroTargets::enemies = [this] {
      std::vector<IHeroEnemy*> out;
      for (auto* x : enemies) out.push_back(x);
      return out;
    };
    return e;
  }

  // Pointer input in screen pixels, bottom-left origin.
  void Press(glm::vec2 p) { Input::Push({InputEvent::Type::PointerDown, p}); }
  void Move(glm::vec2 p) { Input::Push({InputEvent::Type::PointerMove, p}); }
  void Release(glm::vec2 p) { Input::Push({InputEvent::Type::PointerUp, p}); }
  // Press, hold `frames` frames while dragging by `drag`, release; returns the force of the last held frame.
  Vec3 DragAndRelease(glm::vec2 drag, int frames = 5) {
    const glm::vec2 s(640, 360);
    Press(s);
    Step();
    for (int i = 0; i < frames; ++i) {
      Move(s + drag * float(i + 1) / float(frames));
      Step();
    }
    const Vec3 f = hero->hoverJump().GetTrajectory();
    Release(s + drag);
    Step();
    return f;
  }
  Vec3 HeroPos() const { return hero->transform().position(); }
  Vec3 HeroVel() { return hero->PlayerPhysics().GetVelocity(); }

  TimeControll* time = nullptr;
  GameObject* floor = nullptr;
  Player* hero = nullptr;
  std::vector<FakeEnemy*> enemies;
};

}  // namespace kf::test
