#pragma once
// A projectile: a body flying straight at a fixed speed that tests for hits
// itself, two physics steps ahead, every step. Flown into head-on by the hero it
// is swatted (it drops back the way it came and can no longer hurt); met during
// a jump-in-enemy flight it bounces back at three times its speed, turned 30
// degrees to one side.
//
// What must stay true: a reflected shell never does damage; a shell is
// destroyed by the first thing it hits unless it bounced off the hero; there is
// no lifetime limit (the stage's borders catch strays).
#include <random>
#include <string>
#include <vector>

#include "enemies/IShells.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class IHeroTarget;
class ParticleSystem;
class Rigidbody;

struct ShellData {
  Ref<Rigidbody> Phys;
  float Velocity = 14.0f;  // world units per second
  // The layers the shell can hit.
  std::vector<std::string> Mask{"Player", "Map", "Border", "Breakable"};
  void Describe(FieldVisitor& f);
};

class Shell : public Component, public IShell {
 public:
  static constexpr float SwatImpulse = 15.0f;
  static constexpr float BounceDegrees = 30.0f;
  static constexpr float BounceSpeedUp = 3.0f;

  ShellData shellData;
  Ref<ParticleSystem> trailPS;
  // A burst where the shell ends (optional); it is left behind in the scene.
  Ref<ParticleSystem> impactFX;
  float PushForce = 3.0f;
  int Damage = 10;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void FixedUpdate() override;

  const ShellData& Data() const { return shellData; }
  bool isChecked() const { return isChecked_; }
  bool reflected() const { return reflected_; }
  int mask() const { return mask_; }
  Rigidbody* body() const;
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);

  // The shell as the hero's shield turns it (IShell).
  Component& ShellComponent() override { return *this; }
  glm::vec3 Position() const override { return transform().position(); }
  glm::vec3 Velocity() const override { return velocity(); }
  void Turn(const glm::vec3& v) override { SetVelocity(glm::vec3(v.x, v.y, 0.0f)); }

  // Flies along `normalize` at Velocity and starts testing for hits.
  void StartFly(const Vec3& normalize);
  // Non-kinematic, no gravity, held in the play plane with rotations frozen.
  void SetParamsRigidbody();
  void DestroyShell();

 protected:
  // Turns the shell along its flight; false when it has no body.
  bool FaceVelocity();
  // The hero swats the shell when it flies at it head-on within reach.
  void CheckReflection();
  // What a hit does; false when the shell bounced and keeps flying.
  bool OnHit(const RaycastHit& hit);
  virtual void HideTrail();
  // After bouncing off the bullet-proof hero.
  virtual void OnBounced() {}
  void DropPlayerFromMask();
  // A number in [0, 1] from the stage's generator (deterministic in a replay).
  float Random01();

  ServiceRef<IHeroTarget> hero_;
  int mask_ = 0;
  bool isChecked_ = false;
  bool reflected_ = false;
  std::mt19937 ownRandom_{0x5eed};
};

}  // namespace kf
