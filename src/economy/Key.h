#pragma once
// The key a wood chest drops: it is added to the profile the moment its chest
// breaks, so all the player sees of it is a golden burst where it vanishes.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class Collider;
class ParticleSystem;
class Renderer;

class Key final : public Component {
 public:
  static constexpr float DestroyDelay = 2.0f;

  Ref<kf::ParticleSystem> particleSystem;
  Ref<Renderer> renderer;
  Ref<Collider> collider;

  void Describe(FieldVisitor& f) override;
  // Hides the key, plays its burst, switches its collider off and destroys it 2 s later.
  void Disappearance();
};

}  // namespace kf
