#pragma once
// The level menu as every level scene has it (the LevelMenu template: the shop
// window, the skin shop, the store with its shop items) over the GameServices
// template, the after-reward panel, a hero with its inventory, a level run with a profile, and a
// purchase service of the test's own whose receipts file lies in the data
// folder. A restart is a new run of the application: the scenes and the loaded
// assets go, a new purchase service reads the same receipts, and a reinstall
// also empties Prefs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "QuietServices.h"
#include "economy/IInventory.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/scene/Objects.h"
#include "platform/services/LocalPurchases.h"
#include "platform/services/PurchaseButton.h"
#include "platform/services/PurchaseDialog.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "services/IAdPanel.h"
#include "services/IAnalytics.h"
#include "services/StorePurchaser.h"
#include "skins/PlayerSkinService.h"
#include "skins/Skin.h"
#include "skins/SkinRepository.h"
#include "ui/ShopUI.h"
#include "ui/SkinShopUI.h"

namespace kf::test {

struct StoreAnalytics final : QuietAnalytics {
  std::vector<std::string> requests, successes;
  void ReportPaymentSucceed(int, int, const std::string& id, const std::string& currency, float price) override {
    successes.push_back(id + " " + currency + " " + std::to_string(static_cast<int>(price * 100 + 0.5f)));
  }
  void ReportPaymentRequest(int, int, const std::string& id) override { requests.push_back(id); }
};

// Every rewarded advertisement is watched to the end.
struct RewardingAds final : IAdPanel {
  std::vector<std::string> placements;
  int hides = 0;
  bool watch = true;
  void ShowRewarded(const std::string& placement, std::function<void()> reward, std::function<void()> dismiss) override {
    placements.push_back(placement);
    if (watch && reward) reward();
    else if (!watch && dismiss) dismiss();
  }
  void ShowInterstitial(const std::string&) override {}
  void HidePanel() override { ++hides; }
};

struct Clicks final : QuietAudioCues {
  int clicks = 0;
  void PlayClickSound() override { ++clicks; }
};

class ShopTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    run.profile = &profile;
    services().Override<ILevelRun>(&run);
    services().Override<IAnalytics>(&analytics);
    services().Override<IAudioCues>(&clicks);
    // Not the very first launch: the menu shows its shop, skins and booster buttons.
    Prefs::SetBool("IsFirstLaunch", false);
    NewPurchaseService();
    Build();
  }
  void NewPurchaseService(PurchaseOutcome outcome = PurchaseOutcome::Success) {
    LocalPurchaseSettings s;
    s.outcome = outcome;
    auto next = std::make_unique<LocalPurchases>(s);
    services().Override<PurchaseService>(next.get());
    if (store_) retired_.push_back(std::move(store_));
    store_ = std::move(next);
  }
  // The menu scene: the shared services, the hero with its stored inventory, the level menu.
  void Build() {
    engine->scenes().ResetActive("LVL$City$1");
    Instantiate(*AssetDatabase::Load<Template>("GameServices"));
    hero = SpawnHero(Vec3(0, 0.95f, 0));
    ASSERT_TRUE(hero);
    hero->LoadInventory();
    Instantiate(*AssetDatabase::Load<Template>("SkinRewardPanel"));
    Instantiate(*AssetDatabase::Load<Template>("LevelMenu"));
    Step(3);  // the store initialises, takes what is pending and restores
    purchaser = FindObjectOfType<StorePurchaser>(true);
    shop = ShopUI::Instance;
    skinShop = SkinShopUI::Instance;
    ASSERT_TRUE(purchaser && shop && skinShop);
    ASSERT_TRUE(purchaser->IsInitializationComplete());
  }
  // A new run of the application; a reinstall starts with empty Prefs (the receipts stay).
  void Restart(bool reinstall = false) {
    Quit();
    StartAgain(reinstall);
  }
  // The two halves of a restart: what a test changes while the game is not running goes between.
  void Quit() {
    engine->ClearScenes();
    AssetDatabase::Reset();
  }
  void StartAgain(bool reinstall = false) {
    if (reinstall) {
      Prefs::DeleteAll();
      Prefs::SetBool("IsFirstLaunch", false);
      Prefs::Save();
    }
    NewPurchaseService();
    Build();
  }
  LocalPurchases& store() { return *store_; }
  PurchaseButton* ButtonFor(const std::string& product) {
    for (PurchaseButton* b : FindObjectsOfType<PurchaseButton>(true))
      if (b->productId == product) return b;
    return nullptr;
  }
  // Opens the shop and taps the product's purchase button; the store's dialog opens.
  void Tap(const std::string& product) {
    shop->ShowShop();
    PurchaseButton* b = ButtonFor(product);
    ASSERT_TRUE(b && b->button) << product;
    b->button->Press();
    Step();
    ASSERT_TRUE(store().dialog()) << "the store's dialog opens for " << product;
  }
  // Taps the product's button and confirms in the dialog.
  void Buy(const std::string& product) {
    Tap(product);
    if (!store().dialog()) return;
    store().dialog()->Confirm();
    Step(2);
  }
  int Count(BoosterName kind) { return hero && hero->Inventory() ? hero->Inventory()->Count(kind) : -1; }
  int Purchased(const std::string& name) {
    for (const PurchasedItem& p : purchaser->PurchasedItems())
      if (p.Name == name) return p.Count;
    return 0;
  }
  Skin* SkinNamed(const std::string& name) { return AssetDatabase::Load<Skin>("Skin_" + name).get(); }
  int Pending() {
    int n = 0;
    for (const auto& t : store().transactions()) n += t.state == LocalPurchases::TransactionState::Pending;
    return n;
  }

  PlayerProfile profile;
  FakeLevelRun run;
  StoreAnalytics analytics;
  Clicks clicks;
  Player* hero = nullptr;
  StorePurchaser* purchaser = nullptr;
  ShopUI* shop = nullptr;
  SkinShopUI* skinShop = nullptr;

 private:
  std::unique_ptr<LocalPurchases> store_;
  std::vector<std::unique_ptr<LocalPurchases>> retired_;
};

}  // namespace kf::test
