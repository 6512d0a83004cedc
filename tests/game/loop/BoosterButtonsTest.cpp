// The in-level booster buttons in a level scene with the real menu and failure
// panel: what each offers, what buying and advertisements do, the shared
// cool-down, the prices of the stage, and which buttons a stage shows.
#include "QuietServices.h"
#include "LoopFixture.h"
#include "economy/BoosterBtnUI.h"
#include "economy/BoosterData.h"
#include "economy/BoostersMenuUI.h"
#include "economy/BoostersUI.h"
#include "economy/IBooster.h"
#include "economy/IInventory.h"
#include "economy/PlayerProfile.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/IAdPanel.h"
#include "services/IAnalytics.h"
#include "ui/MenuUI.h"
#include "ui/SkipLevelUI.h"

namespace kf::test {
namespace {

// An advertisement panel whose advertisements are always watched to the end.
struct WatchedAds final : IAdPanel {
  // Placement names in the order they were asked for, so a test can check which advertisement was
  // requested and also that none was.
  std::vector<std::string> placements;
  void ShowRewarded(const std::string& placement, std::function<void()> reward, std::function<void()>) override {
    placements.push_back(placement);
    // The reward runs inside the call, so its effects can be checked as soon as the press that
    // asked for the advertisement returns. The third callback is left uncalled.
    if (reward) reward();
  }
  void ShowInterstitial(const std::string&) override {}
  void HidePanel() override {}
};

// The stored names of how a booster was got.
inline std::string PurchaseName(PerkPurchase p) {
  // A way of buying other than RewardedAds and Soft reads as "free", so a new PerkPurchase value
  // needs its own branch here to be told apart.
  return p == PerkPurchase::RewardedAds ? "rewarded_ads" : p == PerkPurchase::Soft ? "soft" : "free";
}

// Turns purchases and uses into lines of one shared list, so a single vector comparison checks the
// kind, the way of buying, the level, the stage and that the purchase came before the use.
struct PerkReports final : QuietAnalytics {
  std::vector<std::string> log;  // "buy Shield soft 1.3", "use Shield 1.3"
  void ReportPerksBuy(int l, int s, BoosterName b, PerkPurchase how) override {
    log.push_back("buy " + std::string(BoosterNameText(b)) + " " + PurchaseName(how) + " " + std::to_string(l) + "." +
                  std::to_string(s));
  }
  void ReportPerksUse(int l, int s, BoosterName b) override {
    log.push_back("use " + std::string(BoosterNameText(b)) + " " + std::to_string(l) + "." + std::to_string(s));
  }
};

// Leaves each test on level 1, stage 3, with the hero released. A failed assertion in SetUp keeps
// the test body from running, so the tests use `boosters` without checking it again.
class BoosterButtonsTest : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    // The fakes are registered before BuildLevel, so objects that look up a service while the
    // scene is being built already get them.
    services().Override<IAdPanel>(&ads);
    services().Override<IAnalytics>(&reports);
    BuildLevel(R"(,{"name":"Menu","template":"LevelMenu"},{"name":"Failure","template":"FailurePanel"})");
    Step();
    boosters = BoostersUI::Instance;
    ASSERT_TRUE(boosters && MenuUI::Instance);
    LoadStage(3);
    MenuUI::Instance->Play();
    // The tests act on a hero in play, so set-up waits for the release and fails if it has not
    // come within 400 steps.
    ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 400));
  }
  PlayerProfile& profile() { return *handler->PlayerProfile(); }
  IInventory& inv() { return *hero->Inventory(); }
  std::shared_ptr<IBooster> Add(BoosterName kind) {
    // Indexed by the enum value, so the order must match BoosterName. A new kind needs its asset
    // name added here, or the index runs past the end.
    static const char* names[] = {"Hammer", "MedKit", "Shield"};
    auto data = std::dynamic_pointer_cast<BoosterData>(
        AssetDatabase::Load(ResourceAsset::kAssetKind, names[static_cast<int>(kind)]));
    return inv().AddNew(kind, data);
  }
  // Also false when a parent is inactive, so a test has to switch the whole booster button on
  // before it asks about the parts inside it. An empty reference counts as not shown.
  static bool Shown(const Ref<Button>& b) { return b && b->gameObject().activeInHierarchy(); }
  static bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
  static bool Clickable(BoosterBtnUI* b) { return b->Button && b->Button->IsInteractable(); }
  int Bought(BoosterName k) { return handler->LevelFinishStats()->BoosterPurchase()[k]; }
  int Used(BoosterName k) { return handler->LevelFinishStats()->BoosterUsage()[k]; }

  WatchedAds ads;
  PerkReports reports;
  // Read once in SetUp and used by tests after further LoadStage calls, so switching the stage has
  // to leave this object and its buttons alive.
  BoostersUI* boosters = nullptr;
};

TEST_F(BoosterButtonsTest, TheOfferFollowsWhatIsOwnedTheCoinsAndTheCooldown) {
  BoosterBtnUI* hammer = boosters->HammerBtn();
  // No hammer is owned or picked up yet, so the stage leaves the button hidden, and Shown would be
  // false for its parts whatever they offer.
  boosters->SetHammerBtnActive(true);
  const int price = hammer->BoosterPrice;
  // Owning a booster comes first, then having the price in coins, and the advertisement is the
  // last resort that the cool-down takes away. The amounts sit on both sides of the limit: price -
  // 1 is too little and exactly price is enough.
  const struct Case {
    const char* name;
    int owned, coins;
    bool cooldown;
    // The expected results: the counter panel, the coin offer, the advertisement offer and the
    // main button being clickable.
    bool counter, soft, ad, clickable;
  } cases[] = {
      {"owned", 1, 0, false, true, false, false, true},
      {"poor", 0, price - 1, false, false, false, true, true},
      {"rich", 0, price, false, false, true, false, true},
      // The cool-down only starts here: it cannot be stopped once it runs.
      {"poor, cool-down", 0, price - 1, true, false, false, false, false},
      {"rich, cool-down", 0, price + 50, true, false, true, false, true},
      {"owned, cool-down", 2, 0, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties what the previous case left behind; TakeOne gives a false result once no hammer is
    // left.
    while (inv().TakeOne(BoosterName::Hammer)) {
    }
    for (int i = 0; i < c.owned; ++i) Add(BoosterName::Hammer);
    profile().SetSoftCoins(c.coins);
    // The first cool-down row starts it and the later rows share that run. No frame is stepped
    // inside the loop, so it cannot run out between them.
    if (c.cooldown && !boosters->CooldownRunning()) boosters->StartCooldown();
    boosters->RefreshAll();
    EXPECT_EQ(Shown(hammer->CounterPanel), c.counter);
    // The number is kept up to date even while its panel is hidden: the rows with nothing owned
    // expect "0".
    EXPECT_EQ(hammer->CounterText->text, std::to_string(c.owned));
    EXPECT_EQ(Shown(hammer->GetBoosterForSoftBtn), c.soft);
    EXPECT_EQ(Shown(hammer->GetBoosterForAdsBtn), c.ad);
    EXPECT_EQ(Clickable(hammer), c.clickable);
  }
}

TEST_F(BoosterButtonsTest, BuyingWithTooFewCoinsChangesNothing) {
  BoosterBtnUI* shield = boosters->ShieldBtn();
  profile().SetSoftCoins(shield->BoosterPrice - 1);
  // Calls the handler directly because the coin button is hidden when one coin is missing. This
  // way the handler's own check of the price is tested, not the hiding.
  shield->OnClick_GetBoosterForSoft();
  EXPECT_EQ(profile().SoftCoins(), shield->BoosterPrice - 1);
  EXPECT_EQ(inv().BoosterCount(), 0);
  EXPECT_EQ(Bought(BoosterName::Shield), 0);
  EXPECT_TRUE(reports.log.empty());
}

TEST_F(BoosterButtonsTest, AShieldBoughtForCoinsRunsAtOnceWithADrainingRingThenTheButtonIsFreeAgain) {
  BoosterBtnUI* shield = boosters->ShieldBtn();
  boosters->SetShieldBtnActive(true);
  // More than the price, so the button offers the purchase for coins and not the advertisement.
  profile().SetSoftCoins(1000);
  ASSERT_TRUE(Shown(shield->GetBoosterForSoftBtn));
  shield->GetBoosterForSoftBtn->Press();
  EXPECT_EQ(profile().SoftCoins(), 1000 - shield->BoosterPrice);
  // Purchase and use are counted apart. One press adds one to both, because a shield bought for
  // coins starts within the same call.
  EXPECT_EQ(Bought(BoosterName::Shield), 1);
  EXPECT_EQ(Used(BoosterName::Shield), 1);
  EXPECT_EQ(reports.log, (std::vector<std::string>{"buy Shield soft 1.3", "use Shield 1.3"}));
  auto running = inv().First(BoosterName::Shield);
  ASSERT_TRUE(running && running->IsActivated());
  EXPECT_TRUE(hero->IsInvulnerable);
  EXPECT_TRUE(shield->BoosterIsActive());
  EXPECT_FALSE(Shown(shield->CounterPanel));
  // The ring takes the place of the counter while the shield runs, although the shield is still in
  // the inventory.
  EXPECT_TRUE(Shown(shield->ProgressPanel));
  EXPECT_FALSE(Clickable(shield));
  // Duration is in seconds and a second is 60 steps, so Duration * 30 is half of it: a shield of
  // 10 seconds would take 300 steps.
  Step(int(running->Duration() * 30));  // half the shield's time
  EXPECT_NEAR(shield->ProgressImage->fillAmount, 0.5f, 0.02f);
  // The second half, with five steps to spare for the fraction lost in the int conversion and for
  // the frame that handles the end.
  Step(int(running->Duration() * 30) + 5);
  EXPECT_EQ(inv().Count(BoosterName::Shield), 0) << "spent";
  EXPECT_FALSE(Shown(shield->ProgressPanel));
  EXPECT_TRUE(Clickable(shield));
}

TEST_F(BoosterButtonsTest, AMedKitBoughtAtFullHealthIsPaidForAndKept) {
  BoosterBtnUI* kit = boosters->MedKitBtn(0);
  boosters->SetMedKitBtnActive(true);
  // With nothing to heal, the kit stays in the inventory instead of being spent with the purchase.
  // The price is still taken and no use is counted.
  hero->SetHealth(hero->MaxHealth());
  profile().SetSoftCoins(500);
  kit->OnClick_GetBoosterForSoft();
  EXPECT_EQ(profile().SoftCoins(), 500 - kit->BoosterPrice);
  EXPECT_EQ(inv().Count(BoosterName::MedKit), 1);
  EXPECT_EQ(Used(BoosterName::MedKit), 0);
}

TEST_F(BoosterButtonsTest, AnAdvertisementGivesOneUnusedBoosterAndACooldownThatOutlastsAStageLoad) {
  BoosterBtnUI* hammer = boosters->HammerBtn();
  BoosterBtnUI* shield = boosters->ShieldBtn();
  boosters->SetHammerBtnActive(true);
  boosters->SetShieldBtnActive(true);
  // With no coins and nothing owned, both buttons fall back to the advertisement offer.
  profile().SetSoftCoins(0);
  ASSERT_TRUE(Shown(shield->GetBoosterForAdsBtn));
  shield->GetBoosterForAdsBtn->Press();
  EXPECT_EQ(ads.placements, (std::vector<std::string>{"RewardAdShield"}));
  ASSERT_EQ(inv().Count(BoosterName::Shield), 1);
  EXPECT_FALSE(inv().First(BoosterName::Shield)->IsActivated()) << "earned, not used";
  // The list ends with the purchase: no "use" line follows, unlike for a shield bought with coins.
  EXPECT_EQ(reports.log, (std::vector<std::string>{"buy Shield rewarded_ads 1.3"}));
  EXPECT_TRUE(boosters->CooldownRunning());
  EXPECT_FALSE(Shown(hammer->GetBoosterForAdsBtn)) << "the cool-down holds for every kind";
  EXPECT_FALSE(Clickable(hammer));
  // The offer is hidden by now, so the handler is called directly to show that it checks the
  // cool-down itself.
  hammer->OnClick_GetBoosterForAds();
  EXPECT_EQ(ads.placements.size(), 1u) << "no advertisement during the cool-down";

  LoadStage(4);
  ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 400));
  EXPECT_TRUE(boosters->CooldownRunning()) << "a new stage does not end it";
  EXPECT_FALSE(Shown(hammer->GetBoosterForAdsBtn));
  // GetBoosterForAdsCD seconds of real time from the reward, then the offers are back.
  ASSERT_TRUE(StepUntil([&] { return !boosters->CooldownRunning(); }, int(boosters->CooldownSeconds() * 60) + 60));
  // One more frame, so the checks do not depend on whether the cool-down or the buttons were
  // updated first in the frame that ended it.
  Step();
  EXPECT_TRUE(Shown(hammer->GetBoosterForAdsBtn));
  EXPECT_TRUE(Clickable(hammer));
}

TEST_F(BoosterButtonsTest, PricesAreTheStagesFromStageOneOnAndTheOpeningLooksNothingUp) {
  // Level 1, stage 3 in the shipped table.
  EXPECT_EQ(boosters->HammerBtn()->BoosterPrice, 105);
  EXPECT_EQ(boosters->MedKitBtn(0)->BoosterPrice, 85);
  EXPECT_EQ(boosters->ShieldBtn()->BoosterPrice, 125);
  EXPECT_EQ(boosters->ShieldBtn()->_getBoosterForSoftText->text, "125");
  ASSERT_TRUE(boosters->MedKitBtn(1)) << "the failure panel's med-kit button joined";
  // Both med-kit buttons take the price of the kind, 85, whichever panel they sit on.
  EXPECT_EQ(boosters->MedKitBtn(1)->BoosterPrice, 85);
  LoadStage(6);
  EXPECT_EQ(boosters->HammerBtn()->BoosterPrice, 110);
  // The capture starts after stage 6 has loaded, so only the load of stage 0 can put the message
  // into it.
  LogCapture log;
  LoadStage(0);  // the table has no stage 0
  EXPECT_FALSE(log.Contains("не задана цена", LogLevel::Error));
  // The price of stage 6 stays in place, since the opening brings none of its own.
  EXPECT_EQ(boosters->HammerBtn()->BoosterPrice, 110);
}

TEST_F(BoosterButtonsTest, AHammerPressWhileOneRunsDoesNothing) {
  Add(BoosterName::Hammer);
  Add(BoosterName::Hammer);
  BoosterBtnUI* hammer = boosters->HammerBtn();
  // Nothing switched the button on by hand: adding the first hammer during the stage made it
  // appear.
  ASSERT_TRUE(Shown(hammer->Button)) << "owning one shows the button";
  hammer->Button->Press();
  EXPECT_TRUE(hero->CanBreakWalls);
  boosters->OnMainClick(BoosterName::Hammer);  // as if the button were still clickable
  // Two hammers are held, so a second one started by the extra click would make this 2.
  int running = 0;
  for (int i = 0; i < inv().BoosterCount(); ++i) running += inv().BoosterAt(i)->IsActivated() ? 1 : 0;
  EXPECT_EQ(running, 1);
  EXPECT_EQ(Used(BoosterName::Hammer), 1);
  EXPECT_EQ(hammer->CounterText->text, "2") << "a running hammer is still held";
}

TEST_F(BoosterButtonsTest, AStageShowsTheButtonsOfKindsPickedUpOrOwnedAndTheOpeningHidesAll) {
  Add(BoosterName::Shield);
  // The pick-up is remembered in Prefs apart from the inventory, so the hammer counts as known
  // though none is held. The shield is owned, and the med kit is neither.
  Prefs::SetBool(BoostersUI::HammerPickedUpKey, true);
  LoadStage(0);
  ASSERT_TRUE(StepUntil([&] { return start->entryRunning(); }, 100));
  // Reads each button's own switch and not Shown, which would also be false if just a parent were
  // hidden.
  for (auto* b : {boosters->HammerBtn(), boosters->MedKitBtn(0), boosters->ShieldBtn()})
    EXPECT_FALSE(b->gameObject().activeSelf()) << b->gameObject().name;
  LoadStage(4);
  ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 400));
  EXPECT_TRUE(boosters->HammerBtn()->gameObject().activeSelf()) << "a kind that dropped from a chest";
  EXPECT_TRUE(boosters->ShieldBtn()->gameObject().activeSelf()) << "a kind the hero owns";
  EXPECT_FALSE(boosters->MedKitBtn(0)->gameObject().activeSelf());
  inv().TakeOne(BoosterName::Shield);
  EXPECT_TRUE(boosters->ShieldBtn()->gameObject().activeSelf()) << "a visible button stays when the last one goes";
}

TEST_F(BoosterButtonsTest, TheMenuAndTheFailurePanelCountTheSameInventory) {
  Add(BoosterName::MedKit);
  Add(BoosterName::MedKit);
  Add(BoosterName::Hammer);
  // The argument true includes inactive objects, which is needed because the menu is still hidden
  // here.
  auto* menu = FindObjectOfType<BoostersMenuUI>(true);
  ASSERT_TRUE(menu);
  MenuUI::Instance->OpenMenu();  // hidden on the first launch until the menu opens again
  EXPECT_EQ(menu->_medKitBtn->CounterText->text, "2");
  EXPECT_EQ(menu->_hammerBtn->CounterText->text, "1");
  EXPECT_EQ(menu->_shieldBtn->CounterText->text, "0");
  EXPECT_EQ(boosters->MedKitBtn(1)->CounterText->text, "2") << "the failure panel's med kit";
  // No RefreshAll follows, so taking a kit has to reach the menu and the in-level button by
  // itself.
  inv().TakeOne(BoosterName::MedKit);
  EXPECT_EQ(menu->_medKitBtn->CounterText->text, "1");
  EXPECT_EQ(boosters->MedKitBtn(0)->CounterText->text, "1");
}

}  // namespace
}  // namespace kf::test
