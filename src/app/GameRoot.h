#pragma once
// The composition root: the one place where the game's subsystems are connected.
// It creates the services that live as long as the application (the
// advertisement panel, the shared events), and tells the registry
// which scene components offer which concern, so that each is registered while
// it lives. main() makes one after the engine; the tests make the same one, and
// replace a collaborator with ServiceLocator::Override.
//
// What must stay true: every concern a subsystem offers to another appears here
// once, by interface; nothing else in the game registers a provider for another
// subsystem, and nothing reaches another subsystem through a static.
#include <memory>

namespace kf {

class ServiceLocator;
class EventManager;
class NoAdvertising;

class GameRoot {
 public:
  explicit GameRoot(ServiceLocator& services);
  ~GameRoot();
  GameRoot(const GameRoot&) = delete;
  GameRoot& operator=(const GameRoot&) = delete;

  EventManager& events() { return *events_; }
  NoAdvertising& advertising() { return *advertising_; }

 private:
  void OfferSceneComponents();
  ServiceLocator& services_;
  std::unique_ptr<EventManager> events_;
  std::unique_ptr<NoAdvertising> advertising_;
};

}  // namespace kf
