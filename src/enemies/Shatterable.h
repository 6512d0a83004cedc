#pragma once
// Glass and doors: anything touching them breaks them. The listeners hear of it
// while the object is still visible; then it disappears in a burst and its
// object goes 2 seconds later.
//
// What must stay true: it breaks once; it has no explosion form of Break (the
// hero never calls one on it; a call is reported and ignored).
#include <functional>
#include <vector>

#include "enemies/IBreakable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Collider;
class IAudioCues;
class ParticleSystem;
class Renderer;

class Shatterable : public Component, public IBreakable, public IHaveCenter {
 public:
  static constexpr float DestroyDelay = 2.0f;

  Ref<kf::ParticleSystem> particleSystem;
  std::vector<Ref<Collider>> colliders;
  std::vector<Ref<Renderer>> renderers;

  std::function<void(IBreakable&)> OnBreak;

  void Describe(FieldVisitor& f) override;
  void Awake() override;

  Component& BreakableComponent() override { return *this; }
  bool IsBroken() const override { return broken_; }
  void Break() override;
  void Break(const glm::vec3& explosionPosition, float impulse, float radius) override;
  // The average of the colliders' bounds centres (zero without colliders).
  glm::vec3 GetCenter() const override;

 private:
  bool broken_ = false;
  ServiceRef<IAudioCues> audio_;
};

}  // namespace kf
