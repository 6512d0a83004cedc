#pragma once
// One heart of the row above the hero: a sprite standing in the world and the
// burst it gives when it breaks. The heart counts as visible while its sprite
// renderer is enabled.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class ParticleSystem;
class SpriteRenderer;

class HeartbreakUI final : public Component {
 public:
  Ref<SpriteRenderer> heartSprite;
  Ref<kf::ParticleSystem> particleSystem;

  void Describe(FieldVisitor& f) override;
  void PlayHeartbreak();
  void SetHeartVisibility(bool visible);
  bool IsVisible() const;
  void StopAnim();
};

}  // namespace kf
