#pragma once
// The damage relay on the hero's hit body: every enemy hit reaches the hero here.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "player/IDamageRelay.h"

namespace kf {

class TakeDamag final : public Component, public IDamageRelay {
 public:
  using Damag = Event<int>;
  Damag Take;
  void AddDamag(int damage) override { Take(damage); }
};

}  // namespace kf
