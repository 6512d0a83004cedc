#pragma once
// Events shared by unrelated parts of the game. One object, owned by the
// composition root and registered with the services; listeners reach it there.
#include "platform/events/Event.h"

namespace kf {

class Stage;
class Component;

class EventManager {
 public:
  // Raised by a stage during its initialisation, before the hero is placed.
  Event<Stage&> OnStageInited;
  // Raised by audio sources when they are created and destroyed (typed audio sources).
  Event<Component&> OnAudioSourceSpawned;
  Event<Component&> OnAudioSourceDespawned;
};

}  // namespace kf
