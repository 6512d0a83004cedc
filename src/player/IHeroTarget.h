#pragma once
// The hero as the enemies aim at it and their shells meet it: where it is and
// how it moves, whether a hit can hurt it, the tuning of a head-on swat, and
// the swat's effects.
//
// What must stay true: a jump-in-enemy flight makes the hero bullet-proof
// (shells bounce off) for exactly as long as BulletProof() reads true.
#include <glm/glm.hpp>

namespace kf {

class GameObject;

class IHeroTarget {
 public:
  virtual GameObject& HeroObject() = 0;
  virtual glm::vec3 Position() const = 0;
  virtual bool Dead() const = 0;
  // The player has the hero: alive and not under scripted control (riding an
  // elevator, in a dialogue). An enemy's attack cycle stands still otherwise,
  // so the fight of a stage begins when the hero is let go.
  virtual bool InPlay() const = 0;
  // The body's velocity (world units per second).
  virtual glm::vec3 Velocity() const = 0;
  // Hits are ignored for a while after one landed.
  virtual bool Invulnerable() const = 0;
  // Flying straight at an enemy: shells bounce off.
  virtual bool BulletProof() const = 0;
  // A shell within this distance, flying against the hero's motion, is swatted.
  virtual float ProjectileReflectionRadius() const = 0;
  // ... when the dot product of both normalised velocities is below this.
  virtual float MinVelDotForReflection() const = 0;
  // A shell was swatted: the attack animation, the weapon swing and the reflection effect.
  virtual void SwatShell() = 0;
  // An enemy throws the hero back: its motion stops and `impulse` sends it
  // flying, free in the play plane until it lands.
  virtual void ThrowBack(const glm::vec3& impulse) = 0;

 protected:
  ~IHeroTarget() = default;
};

}  // namespace kf
