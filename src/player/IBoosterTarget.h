#pragma once
// The hero as a booster acts on it: health and the heal effect (med kit), the
// shield and its invulnerability (shield), wall breaking and the weapon in the
// hand (hammer).
//
// What must stay true: while shielded, the hero takes no damage and no shot,
// whatever other invulnerability starts or ends meanwhile; wall breaking and the
// shown weapon are what the last call set.
#include <memory>

#include <glm/glm.hpp>

namespace kf {

class Component;
class Template;

class IBoosterTarget {
 public:
  // The hero's component: its scene, its services.
  virtual Component& BoosterTargetComponent() = 0;
  virtual glm::vec3 Position() const = 0;
  // Where the weapon sits in the hand (the hammer flies there).
  virtual glm::vec3 WeaponSlotPosition() const = 0;

  virtual int Health() const = 0;
  virtual void SetHealth(int health) = 0;
  virtual void PlayHealHeartEffect(int amount) = 0;

  // The shield object shown or hidden.
  virtual void SetActiveShield(bool active) = 0;
  // No damage and no shots while set.
  virtual void SetShielded(bool shielded) = 0;
  virtual void SetCanBreakWalls(bool canBreak) = 0;

  // A weapon model in the hand (null: none); the weapon the hero wears (its skin).
  virtual void ShowWeapon(std::shared_ptr<Template> weapon) = 0;
  virtual void ShowCurrentWeapon() = 0;

 protected:
  ~IBoosterTarget() = default;
};

}  // namespace kf
