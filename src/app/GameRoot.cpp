#include "app/GameRoot.h"

#include "audio/AudioManager.h"
#include "audio/Vibration.h"
#include "core/DifficultyRepository.h"
#include "core/EventManager.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/TimeControll.h"
#include "economy/BoostersUI.h"
#include "economy/ChestsRepository.h"
#include "economy/ChestOpenningUI.h"
#include "economy/StageChestController.h"
#include "economy/InventoryStore.h"
#include "enemies/EnemyControll.h"
#include "enemies/ShellController.h"
#include "localization/LocalizedFontChanger.h"
#include "localization/Translator.h"
#include "narrative/DialogueDataController.h"
#include "narrative/DialogueUI.h"
#include "narrative/TutorialProgress.h"
#include "player/CameraControll.h"
#include "platform/log/Log.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalDevice.h"
#include "platform/services/LocalLocale.h"
#include "platform/services/LocalPurchases.h"
#include "platform/services/SeededRandom.h"
#include "platform/time/Time.h"
#include "player/DragToAim.h"
#include "player/Player.h"
#include "services/AdLoadingPanel.h"
#include "services/AdsComp.h"
#include "services/AnalyticsManager.h"
#include "services/StorePurchaser.h"
#include "skins/AfterSkinRewardUI.h"
#include "skins/NewSkinUI.h"
#include "skins/PlayerSkinService.h"
#include "skins/SkinFlow.h"
#include "skins/SkinRepository.h"
#include "ui/GameplayUI.h"
#include "ui/HealthUI.h"
#include "ui/ShopUI.h"
#include "ui/SkinShopUI.h"
#include "ui/SkipLevelUI.h"
#include "ui/StageCompleteUI.h"

namespace kf {

GameRoot::GameRoot(ServiceLocator& services) : services_(services) {
  CreatePlatformServices();
  events_ = std::make_unique<EventManager>();
  vibration_ = std::make_unique<Vibration>(device_.get());
  inventoryStore_ = std::make_unique<InventoryStore>();
  // Everything the skin service knows is in Prefs: one instance for the
  // application behaves as a new one per level scene would.
  skinService_ = std::make_unique<PlayerSkinService>(services_.Ref<ISkinCatalog>());
  skinFlow_ = std::make_unique<SkinFlow>(services_);
  // The dialogue data is read once per run of the application, on first use.
  dialogues_ = std::make_unique<DialogueDataController>();
  translator_ = std::make_unique<Translator>(services_);
  tutorial_ = std::make_unique<TutorialProgress>();
  // Services that live as long as the application.
  services_.AddService<LocalAdMediation, AdMediation>(adMediation_.get());
  services_.AddService<LocalAnalytics, AnalyticsService>(analytics_.get());
  services_.AddService<LocalDevice, DeviceServices>(device_.get());
  services_.AddService<SeededRandom, RandomSource>(random_.get());
  services_.AddService<LocalLocale, LocaleService>(locale_.get());
  services_.AddService<LocalPurchases, PurchaseService>(purchases_.get());
  services_.AddService<EventManager>(events_.get());
  services_.AddService<Vibration, IVibration>(vibration_.get());
  // The hero's stored inventory is read and made through it.
  services_.AddService<InventoryStore, IInventoryStore>(inventoryStore_.get());
  services_.AddService<PlayerSkinService, ISkinService>(skinService_.get());
  services_.AddService<SkinFlow, ISkins>(skinFlow_.get());
  services_.AddService<DialogueDataController, IDialogues>(dialogues_.get());
  // Texts set from code, in the player's language.
  services_.AddService<Translator, ITranslator>(translator_.get());
  // The stored first-time tutorial flag: the hero reads it while the scene wakes.
  services_.AddService<TutorialProgress, ITutorial>(tutorial_.get());
  OfferSceneComponents();
}

GameRoot::~GameRoot() {
  for (const void* s : {static_cast<const void*>(vibration_.get()), static_cast<const void*>(events_.get()),
                        static_cast<const void*>(locale_.get()), static_cast<const void*>(purchases_.get()),
                        static_cast<const void*>(random_.get()), static_cast<const void*>(device_.get()),
                        static_cast<const void*>(analytics_.get()), static_cast<const void*>(adMediation_.get()),
                        static_cast<const void*>(inventoryStore_.get()), static_cast<const void*>(skinService_.get()),
                        static_cast<const void*>(skinFlow_.get()), static_cast<const void*>(dialogues_.get()),
                        static_cast<const void*>(translator_.get()),
                        static_cast<const void*>(tutorial_.get())})
    services_.RemoveService(s);
}

void GameRoot::CreatePlatformServices() {
  const EngineOptions* options = services_.FindService<EngineOptions>();
  auto extra = [&](const char* key) -> std::string {
    if (!options) return "";
    auto it = options->extra.find(key);
    return it == options->extra.end() ? "" : it->second;
  };
  // Headless runs and tests play on the manual clock: nothing there may depend
  // on the machine (its clock, its network, its language) or on thread timing.
  const bool manual = Time::bound() && Time::manualClock();
  const bool headless = manual || (options && options->headless);

  LocalAdSettings ads;
  ads.waitForCallbacks = manual;
  ads.eventLogFile = "ad_events.jsonl";
  if (const std::string o = extra("ads"); !o.empty() && !ParseAdOutcome(o, ads.outcome))
    Log::Error("ads: unknown advertisement outcome \"", o, "\" (fill, no-fill, show-fail, click); using fill");
  adMediation_ = std::make_unique<LocalAdMediation>(ads);
  analytics_ = std::make_unique<LocalAnalytics>("analytics.jsonl");

  LocalDeviceSettings device;
  device.useHaptics = !headless;
  if (headless) {
    device.reachability = Reachability::ViaLocalAreaNetwork;
    device.openUrl = [](const char* url) {
      Log::Info("device: a headless run starts no browser (", url, ")");
      return 0;
    };
  }
  if (const std::string n = extra("network"); n == "none") device.reachability = Reachability::NotReachable;
  device_ = std::make_unique<LocalDevice>(std::move(device));

  random_ = std::make_unique<SeededRandom>(manual ? SeededRandom::kFixedSeed : SeededRandom::ClockSeed());
  locale_ = std::make_unique<LocalLocale>(options ? options->language : "", !headless);

  // The store in its test mode: what a confirmed purchase does is a setting.
  LocalPurchaseSettings store;
  if (const std::string o = extra("store"); !o.empty() && !ParsePurchaseOutcome(o, store.outcome))
    Log::Error("store: unknown purchase outcome \"", o, "\" (success, cancel, fail); using success");
  purchases_ = std::make_unique<LocalPurchases>(store);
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
  services_.Offer<CameraControll, ICameraControl>();
  // Economy.
  services_.Offer<BoostersUI, IBoosterButtons>();
  // The stage's wood chests (one controller per level scene) and the opened-chests record (kept across loads).
  services_.Offer<StageChestController, IChests, IChestRewards>();
  services_.Offer<ChestOpenningUI, IChestScreen>();
  services_.Offer<ChestsRepository>();
  // Skins: the catalogue (kept across loads), the new-skin screen and the after-reward panel.
  services_.Offer<SkinRepository, ISkinCatalog>();
  services_.Offer<NewSkinUI, INewSkinScreen>();
  services_.Offer<AfterSkinRewardUI, ISkinRewardPanel>();
  // The stage's enemies and their shells (one of each per stage, on its root).
  services_.Offer<EnemyControll, IEnemies>();
  services_.Offer<ShellController, IShells>();
  // Screens; the in-level HUD (its root fills the level's texts and the boss bar, coins fly to it,
  // the tutorial's hints keep below it).
  services_.Offer<SkipLevelUI, IFailurePanel>();
  services_.Offer<StageCompleteUI, IStageCompleteScreen>();
  services_.Offer<GameplayUI, IHud, IHudTargets, IHudCover>();
  services_.Offer<HealthUI, IHealthBar>();
  services_.Offer<ShopUI, IShopScreen>();
  services_.Offer<SkinShopUI, ISkinShop>();
  // The dialogue screen (one per level scene).
  services_.Offer<DialogueUI, IDialoguePanel>();
  // Advertising and analytics (kept across scene loads).
  services_.Offer<AdsComp, IAdvertising>();
  services_.Offer<AdLoadingPanel, IAdPanel>();
  services_.Offer<AnalyticsManager, IAnalytics>();
  // The in-app store (one per level scene).
  services_.Offer<StorePurchaser, IPurchaser>();
  // The interface's language: the scene's font changer (one per scene).
  services_.Offer<LocalizedFontChanger>();
  // Sound (one manager per level scene).
  services_.Offer<AudioManager, IAudioCues, IAudioSwitches>();
}

}  // namespace kf
