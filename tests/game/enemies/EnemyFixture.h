#pragma once
// Enemies in a headless world: the stage's enemy list and shell list on one
// object, a small armed enemy made from JSON (or the shipped soldiers), and a
// hero stand-in whose position, velocity and flags the test sets, which counts
// the hits and swats it gets.
#include <gtest/gtest.h>

#include <string>
#include <deque>
#include <vector>

#include "AudioScenarios.h"
#include "GameTest.h"
#include "enemies/AttackTarget.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyControll.h"
#include "enemies/Shell.h"
#include "enemies/ShellController.h"
#include "enemies/Weapon.h"
#include "platform/assets/Instantiate.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Objects.h"
#include "player/IDamageRelay.h"
#include "player/IHeroTarget.h"

namespace kf::test {

// The hero as the enemies see it, set by the test: a capsule on the "Player" layer.
class FakeHero final : public Component, public IHeroTarget, public IDamageRelay {
 public:
  glm::vec3 velocity{0.0f};
  bool invulnerable = false, bulletProof = false, dead = false, inPlay = true;
  float reflectionRadius = 1.6f, minDot = -0.5f;
  int swats = 0;
  std::vector<int> damage;

  GameObject& HeroObject() override { return gameObject(); }
  glm::vec3 Position() const override { return transform().position(); }
  bool Dead() const override { return dead; }
  bool InPlay() const override { return inPlay && !dead; }
  glm::vec3 Velocity() const override { return velocity; }
  bool Invulnerable() const override { return invulnerable; }
  bool BulletProof() const override { return bulletProof; }
  float ProjectileReflectionRadius() const override { return reflectionRadius; }
  float MinVelDotForReflection() const override { return minDot; }
  void SwatShell() override { ++swats; }
  void ThrowBack(const glm::vec3& impulse) override { throws.push_back(impulse); }
  std::vector<glm::vec3> throws;
  void AddDamag(int d) override { damage.push_back(d); }
  int Damage() const {
    int sum = 0;
    for (int d : damage) sum += d;
    return sum;
  }
};

// An armed enemy of the given name: a body capsule, a gun 1.3 above its feet
// firing the shipped "Bullet" through a single shooter, and the cycle's timings.
// It stands under a holder, as enemies stand in a stage, so it keeps its name.
inline std::string ArmedEnemyJson(const std::string& name, const std::string& cycle, const std::string& enemyExtra = "",
                                  const std::string& weapon = R"("type":"Weapon","shell":"Bullet","Damage":20)",
                                  const std::string& shooter = R"({"type":"SinglesShooter"})") {
  return R"({"objects":[{"name":"Holder","children":[{"name":")" + name + R"(","layer":"Enemy","components":[
    {"type":"Enemy","Health":1,"weapon":")" + name + R"(/Gun","attackTarget":{)" + cycle + "}" + enemyExtra + R"(},
    {"type":"CapsuleCollider","center":[0,0.95,0],"radius":0.4,"height":1.9,"direction":1}],
    "children":[{"name":"Gun","position":[0,1.3,0],"components":[{)" + weapon + R"(,"firePoint":")" + name + R"(/Gun/Muzzle",
      "baseWeapon":")" + name + R"(/Gun"},)" + shooter + R"(],"children":[{"name":"Muzzle","position":[0,0,0.5]}]}]}]}]})";
}

class EnemyTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    services().Override<IAudioCues>(&audio);
    GameObject* lists = Create("Stage");
    controller = lists->AddComponent<EnemyControll>();
    shells = lists->AddComponent<ShellController>();
    Floor();
  }

  void Floor() { Box(scene(), "Floor", Vec3(0, -0.5f, 0), Vec3(80, 1, 6), "Map"); }

  // The stand-in hero at `at` (its centre), registered as the enemies' target.
  FakeHero* SpawnFakeHero(const Vec3& at) {
    GameObject* go = Create("Hero");
    go->SetLayer(Layers::NameToLayer("Player"));
    go->transform().SetPosition(at);
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetRadius(0.35f);
    c->SetHeight(1.8f);
    auto* h = go->AddComponent<FakeHero>();
    services().Override<IHeroTarget>(h);
    return h;
  }

  // An instance of a template put under `name`, at `at`.
  Enemy* Spawn(const std::string& name, const std::string& json, const Vec3& at) {
    std::string error;
    auto t = PutTemplate(name, json, error);
    EXPECT_TRUE(t) << error;
    if (!t) return nullptr;
    GameObject* go = Instantiate(*t, at, Quat(1, 0, 0, 0));
    return go ? go->GetComponentInChildren<Enemy>() : nullptr;
  }
  // A shipped enemy template ("SoldierRifle") at `at`.
  Enemy* SpawnShipped(const std::string& name, const Vec3& at) {
    auto t = AssetDatabase::Load<Template>(name);
    EXPECT_TRUE(t) << name;
    if (!t) return nullptr;
    GameObject* go = Instantiate(*t, at, Quat(1, 0, 0, 0));
    return go ? go->GetComponent<Enemy>() : nullptr;
  }

  // Counts each weapon's shots.
  int* CountShots(Weapon& w) {
    shots.push_back(0);
    const std::size_t i = shots.size() - 1;
    w.OnFire.Add([this, i](const Ray&) { ++shots[i]; });
    return &shots[i];
  }

  std::vector<Shell*> LiveShells() const {
    std::vector<Shell*> out;
    for (auto& s : shells->Shells())
      if (Shell* p = s.get(); p && !p->gameObject().IsDestroying()) out.push_back(p);
    return out;
  }

  CountingAudio audio;
  EnemyControll* controller = nullptr;
  ShellController* shells = nullptr;
  std::deque<int> shots;  // stable addresses for CountShots
};

}  // namespace kf::test
