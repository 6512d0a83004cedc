/*
 * Each accessor returns its own function-local static event, created on first use and shared by
 * all callers.
 */
#include "core/EventManager.h"

namespace kf {

Event<Stage&>& EventManager::OnStageInited() {
  static Event<Stage&> e;
  return e;
}
Event<Component&>& EventManager::OnAudioSourceSpawned() {
  static Event<Component&> e;
  return e;
}
Event<Component&>& EventManager::OnAudioSourceDespawned() {
  static Event<Component&> e;
  return e;
}

}  // namespace kf
