#include "app/GameRoot.h"

#include "core/DifficultyRepository.h"
#include "core/EventManager.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/TimeControll.h"
#include "economy/BoostersUI.h"
#include "economy/InventoryStore.h"
#include "enemies/EnemyRoster.h"
#include "platform/scene/ServiceLocator.h"
#include "player/DragToAim.h"
#include "player/Player.h"
#include "services/NoAdvertising.h"
#include "ui/SkipLevelUI.h"

namespace kf {

GameRoot::GameRoot(ServiceLocator& services)
    : services_(services),
      enemies_(std::make_unique<EnemyRoster>()),
      events_(std::make_unique<EventManager>()),
      advertising_(std::make_unique<NoAdvertising>()),
      inventoryStore_(std::make_unique<InventoryStore>()) {
  // Services that live as long as the application.
  services_.AddService<EnemyRoster, IEnemies>(enemies_.get());
  services_.AddService<EventManager>(events_.get());
  // No advertising service yet: every advertisement is "not available".
  services_.AddService<NoAdvertising, IAdPanel>(advertising_.get());
  // The hero's stored inventory is read and made through it.
  services_.AddService<InventoryStore, IInventoryStore>(inventoryStore_.get());
  OfferSceneComponents();
}

GameRoot::~GameRoot() {
  services_.RemoveService(inventoryStore_.get());
  services_.RemoveService(advertising_.get());
  services_.RemoveService(events_.get());
  services_.RemoveService(enemies_.get());
}

void GameRoot::OfferSceneComponents() {
  // Flow (one level run per level scene).
  services_.Offer<GameHandler, ILevelRun>();
  services_.Offer<TimeControll, ITimeControl>();
  services_.Offer<DifficultyRepository, IDifficulty>();
  services_.Offer<LoadingScreen, ILoadingScreen>();
  // The hero.
  services_.Offer<Player, IHero>();
  services_.Offer<DragToAim, IAimHint>();
  // Economy.
  services_.Offer<BoostersUI, IBoosterButtons>();
  // Screens.
  services_.Offer<SkipLevelUI, IFailurePanel>();
}

}  // namespace kf
