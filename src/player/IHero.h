#pragma once
// The hero as the level flow and the screens reach it: where it is, its stored
// health, the run's counters, respawning and continuing after a death, the
// booster inventory it owns and the scripted-control facade.
//
// What must stay true: health is clamped to 0..MaxHealth on every write and
// stored at once; counters belong to the current stage and are reset by the flow.
#include <glm/glm.hpp>

#include "platform/events/Event.h"

namespace kf {

class CharacterSkin;
class GameObject;
class IBooster;
class IHeroControl;
class IInventory;
class WeaponSkin;

class IHero {
 public:
  virtual GameObject& HeroObject() = 0;
  virtual glm::vec3 Position() const = 0;
  // Moves the hero (and its body) at once.
  virtual void Teleport(const glm::vec3& position) = 0;
  virtual void Respawn() = 0;
  virtual bool Dead() const = 0;

  virtual int Health() const = 0;
  virtual int MaxHealth() const = 0;
  virtual void SetHealth(int health) = 0;
  virtual Event<int>& HealthChanged() = 0;
  // A hit (the developer panel's 25 damage); nothing while invulnerable.
  virtual void TakeDamage(int damage) = 0;

  // Enemies killed in this stage; hit points lost and picked up in this stage.
  virtual int KilledEnemies() const = 0;
  virtual void SetKilledEnemies(int count) = 0;
  virtual int LostHitCount() const = 0;
  // A heart picked up in this stage.
  virtual void AddPickedHeart() = 0;
  virtual void ResetStageCounters() = 0;

  // After a paid continue: back where it died, with `health`, invulnerable and blinking.
  virtual void ContinueAtDeathPosition(int health) = 0;
  // The exit ride: no timed invulnerability, but untouchable until SetInvulnerable(false).
  virtual void StopInvulnerability() = 0;
  virtual void SetInvulnerable(bool invulnerable) = 0;
  // The animator back to its entry state (scripted walks start clean).
  virtual void ResetAnimator() = 0;

  // The booster inventory (null while the hero has none), announced whenever one is installed.
  virtual IInventory* Inventory() = 0;
  virtual Event<IInventory*>& InventoryInited() = 0;
  virtual void LoadInventory() = 0;
  virtual void SaveInventory() = 0;
  // Uses a booster of the inventory: nothing when it is not there, already
  // running, or the hero is dead; a med kit at full health stays unused.
  virtual void UseBooster(IBooster& booster) = 0;
  // While set, the running boosters do not count down (the first-time tutorial).
  virtual void SetPauseBoosterUpdate(bool pause) = 0;
  virtual bool BoosterUpdatePaused() const = 0;

  virtual IHeroControl& Control() = 0;

  // What the hero wears: a hero skin's body model (its colours come with it),
  // and a weapon skin's blade with its swing effect (null puts the weapon away).
  virtual void ApplySkin(const CharacterSkin* skin) = 0;
  virtual void ApplyWeaponSkin(const WeaponSkin* skin) = 0;

 protected:
  ~IHero() = default;
};

}  // namespace kf
