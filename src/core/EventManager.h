#pragma once
// Static events shared by unrelated parts of the game.
#include "platform/events/Event.h"

namespace kf {

class Stage;
class Component;

class EventManager {
 public:
  // Raised by a stage during its initialisation, before the hero is placed.
  static Event<Stage&>& OnStageInited();
  // Raised by audio sources when they are created and destroyed (typed audio sources).
  static Event<Component&>& OnAudioSourceSpawned();
  static Event<Component&>& OnAudioSourceDespawned();
};

}  // namespace kf
