#include "app/GameRoot.h"

#include "core/DifficultyRepository.h"
#include "core/EventManager.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/TimeControll.h"
#include "enemies/EnemyControll.h"
#include "enemies/ShellController.h"
#include "platform/scene/ServiceLocator.h"
#include "player/DragToAim.h"
#include "player/Player.h"
#include "services/NoAdvertising.h"
#include "ui/SkipLevelUI.h"

namespace kf {

GameRoot::GameRoot(ServiceLocator& services)
    : services_(services),
      events_(std::make_unique<EventManager>()),
      advertising_(std::make_unique<NoAdvertising>()) {
  // Services that live as long as the application.
  services_.AddService<EventManager>(events_.get());
  // No advertising service yet: every advertisement is "not available".
  services_.AddService<NoAdvertising, IAdPanel>(advertising_.get());
  OfferSceneComponents();
}

GameRoot::~GameRoot() {
  services_.RemoveService(advertising_.get());
  services_.RemoveService(events_.get());
}

void GameRoot::OfferSceneComponents() {
  // Flow (one level run per level scene).
  services_.Offer<GameHandler, ILevelRun>();
  services_.Offer<TimeControll, ITimeControl>();
  services_.Offer<DifficultyRepository, IDifficulty>();
  services_.Offer<LoadingScreen, ILoadingScreen>();
  // The hero; enemies aim at it.
  services_.Offer<Player, IHero, IHeroTarget>();
  services_.Offer<DragToAim, IAimHint>();
  // The stage's enemies and their shells (one of each per stage, on its root).
  services_.Offer<EnemyControll, IEnemies>();
  services_.Offer<ShellController>();
  // Screens.
  services_.Offer<SkipLevelUI, IFailurePanel>();
}

}  // namespace kf
