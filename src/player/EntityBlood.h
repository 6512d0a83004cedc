#pragma once
// A character's blood: a burst of red where it is hit or dies.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class ParticleSystem;

class EntityBlood final : public Component {
 public:
  Ref<ParticleSystem> bloodEffect;

  void Describe(FieldVisitor& f) override;
  // Clears what the last burst left and plays a new one.
  void ShowBlood();
};

// The jump dust: a puff at the feet on every launch. For the hero it is the
// level's dust poof (one per colour scheme).
class JumpExplosion final : public Component {
 public:
  Ref<ParticleSystem> JumpEffect;

  void Describe(FieldVisitor& f) override;
  void Play();
};

}  // namespace kf
