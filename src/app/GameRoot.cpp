#include "app/GameRoot.h"

#include "core/DifficultyRepository.h"
#include "core/EventManager.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/TimeControll.h"
#include "enemies/EnemyRoster.h"
#include "platform/scene/ServiceLocator.h"
#include "player/DragToAim.h"
#include "player/Player.h"
#include "services/NoAdvertising.h"
#include "skins/AfterSkinRewardUI.h"
#include "skins/NewSkinUI.h"
#include "skins/PlayerSkinService.h"
#include "skins/SkinFlow.h"
#include "skins/SkinRepository.h"
#include "ui/SkipLevelUI.h"

namespace kf {

GameRoot::GameRoot(ServiceLocator& services)
    : services_(services),
      enemies_(std::make_unique<EnemyRoster>()),
      events_(std::make_unique<EventManager>()),
      advertising_(std::make_unique<NoAdvertising>()),
      // Everything the skin service knows is in Prefs: one instance for the
      // application behaves as a new one per level scene would.
      skinService_(std::make_unique<PlayerSkinService>(services.Ref<ISkinCatalog>())),
      skinFlow_(std::make_unique<SkinFlow>(services)) {
  // Services that live as long as the application.
  services_.AddService<EnemyRoster, IEnemies>(enemies_.get());
  services_.AddService<EventManager>(events_.get());
  // No advertising service yet: every advertisement is "not available".
  services_.AddService<NoAdvertising, IAdPanel>(advertising_.get());
  services_.AddService<PlayerSkinService, ISkinService>(skinService_.get());
  services_.AddService<SkinFlow, ISkins>(skinFlow_.get());
  OfferSceneComponents();
}

GameRoot::~GameRoot() {
  services_.RemoveService(skinFlow_.get());
  services_.RemoveService(skinService_.get());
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
  // Skins: the catalogue (kept across loads), the new-skin screen and the after-reward panel.
  services_.Offer<SkinRepository, ISkinCatalog>();
  services_.Offer<NewSkinUI, INewSkinScreen>();
  services_.Offer<AfterSkinRewardUI, ISkinRewardPanel>();
  // Screens.
  services_.Offer<SkipLevelUI, IFailurePanel>();
}

}  // namespace kf
