/*
 * Shared behaviour of items the hero collects: spinning while idle, detecting the hero's touch,
 * and flying to a point on the screen. The collider doubles as the state switch, since a disabled
 * one stops both the spin and the contact. FlyToScreenPoint starts a coroutine that moves the item
 * each frame and calls back at the end.
 */
#include "economy/Pickup.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "player/IHero.h"

namespace kf {

void Pickup::Describe(FieldVisitor& f) {
  f("renderers", renderers);
  f("_audioSource", _audioSource);
  f("_pickupSound", _pickupSound);
  f("particleEffect", particleEffect);
  f("spinSpeed", spinSpeed);
}

void Pickup::Awake() { collider_ = Ref<Collider>(gameObject().GetComponent<Collider>()); }

void Pickup::Update() {
  if (spinSpeed != 0 && !flying_ && collider_ && collider_->enabled())
    transform().SetRotation(transform().rotation() *
                            QuatFromEuler(Vec3(0, spinSpeed * Time::deltaTime(), 0)));
}

void Pickup::OnTriggerEnter(Collider& other) {
  // Tested here as well, so a contact reported after the collider was switched off does not
  // collect the item twice.
  if (!collider_ || !collider_->enabled()) return;
  if (other.gameObject().tag != PlayerTag) return;
  if (IHero* hero = other.gameObject().GetComponent<IHero>()) OnHeroContact(*hero);
}

void Pickup::SetRenderersEnabled(bool enabled) {
  for (auto& r : renderers)
    if (r) r->SetEnabled(enabled);
}

void Pickup::SetColliderEnabled(bool enabled) {
  if (collider_) collider_->SetEnabled(enabled);
}

void Pickup::PlayPickupSound() {
  if (!_audioSource || !_pickupSound) return;
  _audioSource->SetClip(_pickupSound.shared());
  _audioSource->Play();
}

void Pickup::PlayParticles() {
  if (particleEffect) particleEffect->Play();
}

bool Pickup::ScreenToPlane(glm::vec2 screen, const glm::vec3& planePoint, glm::vec3& out) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  const Ray ray = cam->ScreenPointToRay(screen);
  // The plane faces the camera: its normal is the world's backward direction.
  const glm::vec3 normal(0, 0, -1);
  // With the camera at z -10 looking along +z and the plane at z 0, denom is -1 and the dot
  // product above it -10, so the distance is 10. A denom near zero means the ray runs along the
  // plane; a negative distance means the plane lies behind the camera.
  const float denom = glm::dot(ray.direction, normal);
  if (std::abs(denom) < 1e-6f) return false;
  const float d = glm::dot(planePoint - ray.origin, normal) / denom;
  if (d < 0) return false;
  out = ray.GetPoint(d);
  return true;
}

void Pickup::FlyToScreenPoint(glm::vec2 target, float seconds, std::function<void()> arrived) {
  flying_ = true;
  StartRoutine(Flight(target, seconds, std::move(arrived)));
}

Routine Pickup::Flight(glm::vec2 target, float seconds, std::function<void()> arrived) {
  Camera* cam = Camera::main();
  // Every step is projected onto the plane of the starting position, so the item keeps its depth
  // while it crosses the screen.
  const glm::vec3 plane = transform().position();
  const glm::vec2 start = cam ? glm::vec2(cam->WorldToScreenPoint(plane)) : target;
  for (float t = 0; cam && t < seconds;) {
    co_await NextFrame{};
    const float k = seconds > 0 ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f;
    glm::vec3 p;
    if (ScreenToPlane(start + (target - start) * k, plane, p)) transform().SetPosition(p);
    // Unscaled: slow motion does not slow the flight.
    t += Time::unscaledDeltaTime();
  }
  flying_ = false;
  // Reached without a camera or with a zero duration too, so whatever waits for the arrival still
  // goes on.
  if (arrived) arrived();
}

}  // namespace kf
