#pragma once
// A collectable object in a stage or out of a wood chest: the hero's collider
// (tagged "Player") entering its trigger collects it. Coins and boosters then
// fly across the screen to their place on the interface (FlyToScreenPoint),
// in unscaled time, along the plane of the pickup that faces the camera.
//
// What must stay true: contact switches the trigger off, so a pickup is taken
// once (a heart met at full health stays); a pickup is never destroyed by its
// own reward: it stays hidden, its collider off.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class AudioClip;
class AudioSource;
class Collider;
class IHero;
class ParticleSystem;
class Renderer;

class Pickup : public Component {
 public:
  static constexpr const char* PlayerTag = "Player";

  std::vector<Ref<Renderer>> renderers;
  Ref<AudioSource> _audioSource;
  AssetRef<AudioClip> _pickupSound;
  Ref<ParticleSystem> particleEffect;
  // A gentle turn about the vertical axis while the pickup waits (degrees per second).
  float spinSpeed = 0;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) final;

  void SetRenderersEnabled(bool enabled);
  void SetColliderEnabled(bool enabled);
  void PlayPickupSound();
  void PlayParticles();
  Collider* collider() const { return collider_.get(); }
  bool flying() const { return flying_; }

  // The screen point a flight starts from and the point where a screen point's camera
  // ray meets the plane through `planePoint` facing the camera (normal: world backward).
  static bool ScreenToPlane(glm::vec2 screen, const glm::vec3& planePoint, glm::vec3& out);

 protected:
  // The hero touched the pickup (its component on the collider's object).
  virtual void OnHeroContact(IHero& hero) = 0;
  // Moves the pickup to `target` (screen pixels) over `seconds` of unscaled time,
  // then runs `arrived`. Without a game camera it arrives at once.
  void FlyToScreenPoint(glm::vec2 target, float seconds, std::function<void()> arrived);

 private:
  Routine Flight(glm::vec2 target, float seconds, std::function<void()> arrived);
  Ref<Collider> collider_;
  bool flying_ = false;
};

}  // namespace kf
