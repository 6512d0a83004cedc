#pragma once
// The composition root: the one place where the game's subsystems are connected.
// It creates the services that live as long as the application (the engine's
// outside services: advertising, analytics, the device, the random source,
// the language and the in-app purchases; the vibration, the shared events, the
// hero's inventory store, the skin service and the skins as the flow sees
// them, the translator of code-set texts), and tells the registry which scene
// components offer which concern (the stage's enemy list and shells among them,
// the scene's font changer), so that each is registered while it lives. main() makes one after the engine; the tests
// make the same one, and replace a collaborator with ServiceLocator::Override.
//
// What must stay true: every concern a subsystem offers to another appears here
// once, by interface; nothing else in the game registers a provider for another
// subsystem, and nothing reaches another subsystem through a static.
#include <memory>

namespace kf {

class ServiceLocator;
class EventManager;
class LocalAdMediation;
class LocalAnalytics;
class LocalDevice;
class LocalLocale;
class LocalPurchases;
class SeededRandom;
class Vibration;
class InventoryStore;
class PlayerSkinService;
class SkinFlow;
class DialogueDataController;
class Translator;
class TutorialProgress;

class GameRoot {
 public:
  explicit GameRoot(ServiceLocator& services);
  ~GameRoot();
  GameRoot(const GameRoot&) = delete;
  GameRoot& operator=(const GameRoot&) = delete;

  EventManager& events() { return *events_; }
  LocalAdMediation& adMediation() { return *adMediation_; }
  LocalAnalytics& analytics() { return *analytics_; }
  LocalDevice& device() { return *device_; }
  SeededRandom& random() { return *random_; }
  LocalLocale& locale() { return *locale_; }
  LocalPurchases& purchases() { return *purchases_; }
  Vibration& vibration() { return *vibration_; }
  PlayerSkinService& skinService() { return *skinService_; }

 private:
  void CreatePlatformServices();
  void OfferSceneComponents();
  ServiceLocator& services_;
  std::unique_ptr<LocalAdMediation> adMediation_;
  std::unique_ptr<LocalAnalytics> analytics_;
  std::unique_ptr<LocalDevice> device_;
  std::unique_ptr<SeededRandom> random_;
  std::unique_ptr<LocalLocale> locale_;
  std::unique_ptr<LocalPurchases> purchases_;
  std::unique_ptr<EventManager> events_;
  std::unique_ptr<Vibration> vibration_;
  std::unique_ptr<InventoryStore> inventoryStore_;
  std::unique_ptr<PlayerSkinService> skinService_;
  std::unique_ptr<SkinFlow> skinFlow_;
  std::unique_ptr<DialogueDataController> dialogues_;
  std::unique_ptr<Translator> translator_;
  std::unique_ptr<TutorialProgress> tutorial_;
};

}  // namespace kf
