// The iron-chest screen on its own (the shipped screen and after-reward panel,
// the real hero, a level run set by the test): the cycle's counters, a key per
// chest, the coin order, the best prize, the keys for an advertisement, and
// closing leading on.
#include <algorithm>
#include <memory>

#include "SkinsFixture.h"
#include "economy/Chest.h"
#include "economy/ChestOpenningUI.h"
#include "economy/IronChestUI.h"
#include "economy/PlayerProfile.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "skins/AfterSkinRewardUI.h"
#include "skins/Skin.h"
#include "ui/StageCompleteUI.h"

namespace kf::test {
namespace {

// The screen runs here with a scripted level run and scripted advertisements, so a test can see
// the pause, the stage loads and the placements asked for. Taps go through the chests' own buttons
// and draw on the profile's keys. The cycle and chest counters live in Prefs, which lets a test
// jump to a later chest by writing the counter instead of opening all those before it.
class ChestScreenTest : public SkinsTest {
 protected:
  // The services are replaced and the skins authored before the screens are instantiated, so the
  // screens find them from the start. H1 is the one skin left out of the owned set, which makes
  // the choice of best prize predictable.
  void SetUp() override {
    SkinsTest::SetUp();
    services().Override<ILevelRun>(&run);
    services().Override<IAdPanel>(&ads);
    run.profile = &profile;
    Author("H0", true, "Kestrel");
    Author("H1", false, "Knight");
    Author("W0", true, "Katana");
    ASSERT_TRUE(MakeRepository({"H0", "W0"}, {}));
    hero = SpawnHero(Vec3(0, 1, 0));
    ASSERT_TRUE(hero);
    Instantiate(*AssetDatabase::Load<Template>("ChestScreen"));
    Instantiate(*AssetDatabase::Load<Template>("SkinRewardPanel"));
    screen = ChestOpenningUI::Instance;
    panel = AfterSkinRewardUI::Instance;
    ASSERT_TRUE(screen && panel);
    // Nine chests make three thirds of three, which the checks on where the skin may come rely on.
    ASSERT_EQ(screen->ironChestsUI.size(), 9u);
    Step(2);
  }
  // The keys are set before opening because the first view depends on them: with keys the player
  // is asked to choose a box, with none the close button is there at once.
  void Open(int keys = 3) {
    profile.SetKeysCount(keys);
    screen->OpenFromStageComplete();
    Step();
  }
  // The chest is an index from 0 to 8 and is not checked here.
  void Tap(int chest) { screen->ironChestsUI[static_cast<std::size_t>(chest)]->button->Press(); }
  // This looks at the object's own active flag, so a hidden parent is not noticed. A missing
  // reference counts as not visible.
  bool Visible(const Ref<GameObject>& go) const { return go && go->activeSelf(); }
  bool Visible(const Ref<Button>& b) const { return b && b->gameObject().activeSelf(); }
  // The step of the current cycle's plan that gives the best prize.
  int SkinStep() const {
    // The plan is made by the first chest opened in a cycle. Before that tap the result can be -1,
    // which must not be written to the chest counter.
    const ChestOpenNumberRewards* plan = screen->CurrentPlan();
    if (!plan) return -1;
    for (std::size_t i = 0; i < plan->RewardTypes.size(); ++i)
      if (plan->RewardTypes[i] == ChestRewardType::Skin) return static_cast<int>(i);
    return -1;
  }

  // SetUp hands out the addresses of the run, the profile and the advertisements, so they are
  // members and not locals of SetUp.
  FakeLevelRun run;
  PlayerProfile profile;
  ScriptedAds ads;
  Player* hero = nullptr;
  ChestOpenningUI* screen = nullptr;
  AfterSkinRewardUI* panel = nullptr;
};

TEST_F(ChestScreenTest, TheFirstOpeningIsCycleZeroAndPausesTheGame) {
  EXPECT_EQ(ChestOpenningUI::OpenNumber(), -1) << "a new install has had no cycle";
  // A leftover counter from an earlier cycle, written so that the 0 expected below proves that
  // opening resets it.
  Prefs::SetInt(ChestOpenningUI::ChestNumberKey, 5);
  Open();
  EXPECT_EQ(ChestOpenningUI::OpenNumber(), 0);
  EXPECT_EQ(ChestOpenningUI::ChestNumber(), 0);
  EXPECT_TRUE(screen->Shown());
  EXPECT_TRUE(run.paused);
  EXPECT_TRUE(Visible(screen->chooseBoxText));
  EXPECT_TRUE(Visible(screen->keysUI));
  EXPECT_FALSE(Visible(screen->adsGetKeysButton));
  EXPECT_FALSE(Visible(screen->closePanelButton));
  for (auto& view : screen->ironChestsUI) EXPECT_FALSE(view->isOpened());
  screen->SetActivePanel(false);
  Open();
  EXPECT_EQ(ChestOpenningUI::OpenNumber(), 1) << "every opening is the next cycle";
}

TEST_F(ChestScreenTest, ThreeKeysOpenThreeChestsPayingTheShuffledCoinsInOrder) {
  Open();
  const std::vector<int> coins = screen->ShuffledCoins();
  // Sorted copies are compared, so the check is about which amounts exist. The unsorted list is
  // kept, because its order is the order of payment.
  std::vector<int> sortedShuffled = coins, authored = screen->Coins;
  std::sort(sortedShuffled.begin(), sortedShuffled.end());
  std::sort(authored.begin(), authored.end());
  EXPECT_EQ(sortedShuffled, authored) << "the shuffle keeps every amount";
  // One of the nine steps is the skin, which leaves eight that take an amount from the list.
  ASSERT_GE(coins.size(), 8u);
  const int before = profile.SoftCoins();
  // The chests are tapped out of order on purpose. Amounts follow the order of the taps, not the
  // place of the chest: chest 0 is opened second and so shows coins[1].
  Tap(4);
  Tap(0);
  Tap(8);
  // The cycle's skin never comes in its first third, so the first three chests hold coins.
  EXPECT_EQ(profile.SoftCoins(), before + coins[0] + coins[1] + coins[2]);
  EXPECT_EQ(screen->ironChestsUI[0]->coinsItemText->text, std::to_string(coins[1]));
  EXPECT_TRUE(screen->ironChestsUI[0]->openedStatePanel->activeSelf());
  EXPECT_FALSE(screen->ironChestsUI[0]->image->gameObject().activeSelf());
  EXPECT_EQ(ChestOpenningUI::ChestNumber(), 3);
  EXPECT_EQ(profile.KeysCount(), 0);
  EXPECT_FALSE(Visible(screen->chooseBoxText));
  EXPECT_TRUE(Visible(screen->adsGetKeysButton));
  EXPECT_TRUE(Visible(screen->closePanelButton));

  // Keys for an advertisement: three, never more, and a dismissed one gives none.
  ads.outcome = ScriptedAds::Outcome::Dismiss;
  screen->adsGetKeysButton->Press();
  EXPECT_EQ(profile.KeysCount(), 0);
  ads.outcome = ScriptedAds::Outcome::Reward;
  screen->adsGetKeysButton->Press();
  // The dismissed advertisement is listed too, since the placement is recorded when it is asked
  // for and not when it pays.
  EXPECT_EQ(ads.placements, (std::vector<std::string>{"RewardAds_Keys", "RewardAds_Keys"}));
  EXPECT_EQ(profile.KeysCount(), 3);
  EXPECT_TRUE(Visible(screen->chooseBoxText));
  EXPECT_FALSE(Visible(screen->adsGetKeysButton));
}

TEST_F(ChestScreenTest, ATapWithoutAKeyOrOnAnOpenedChestChangesNothing) {
  // The single key is spent on chest 2, leaving an opened chest, no key and a counter of 1.
  Open(1);
  Tap(2);
  const int coins = profile.SoftCoins();
  struct Case {
    const char* what;
    int chest;
    int keys;
  };
  // Each case leaves one obstacle. The opened chest is tapped with a key in hand, and the tap
  // without a key goes to a chest still closed.
  for (const Case& c : {Case{"an opened chest", 2, 1}, Case{"no key left", 3, 0}}) {
    profile.SetKeysCount(c.keys);
    Tap(c.chest);
    EXPECT_EQ(profile.SoftCoins(), coins) << c.what;
    EXPECT_EQ(profile.KeysCount(), c.keys) << c.what;
    EXPECT_EQ(ChestOpenningUI::ChestNumber(), 1) << c.what;
  }
  EXPECT_FALSE(screen->ironChestsUI[3]->isOpened());
}

TEST_F(ChestScreenTest, AfterEightChestsOfACycleNoAdvertisementIsOffered) {
  Open(1);
  // The counter is moved to 7, so the next tap makes it 8 without seven more chests being opened.
  // That tap also spends the last key, which is when the advertisement would otherwise be offered.
  Prefs::SetInt(ChestOpenningUI::ChestNumberKey, 7);
  Tap(0);
  EXPECT_EQ(ChestOpenningUI::ChestNumber(), 8);
  EXPECT_EQ(profile.KeysCount(), 0);
  EXPECT_FALSE(Visible(screen->adsGetKeysButton));
  EXPECT_TRUE(Visible(screen->closePanelButton));
}

TEST_F(ChestScreenTest, TheBestPrizeIsASkinNotOwnedWhichTheHeroThenWears) {
  Open();
  Skin* h1 = Find("H1");
  ASSERT_EQ(screen->SkinReward, h1) << "the one skin not owned";
  EXPECT_EQ(screen->bestPrizeImage->sprite, h1->Sprite);
  Tap(0);  // makes the cycle's plan
  const int at = SkinStep();
  // With nine steps counted from 0, the first third is 0 to 2, so the skin may fall on 3 to 8.
  EXPECT_GE(at, 3) << "the skin comes in the second or last third";
  EXPECT_LT(at, 9);
  // The next chest takes its reward from the step the counter names. Moving the counter to the
  // skin's step makes the following tap give the skin, wherever the plan put it.
  Prefs::SetInt(ChestOpenningUI::ChestNumberKey, at);
  const int coins = profile.SoftCoins();
  Tap(1);
  EXPECT_EQ(profile.SoftCoins(), coins) << "the skin step pays no coins";
  EXPECT_TRUE(h1->Available);
  EXPECT_EQ(Prefs::GetString("CurrChSkin"), "H1");
  EXPECT_NE(Prefs::GetString("Skins").find("H1"), std::string::npos);
  EXPECT_TRUE(screen->ironChestsUI[1]->skinItemOpenedState->activeSelf());
  ASSERT_TRUE(panel->PanelShown());
  EXPECT_EQ(panel->headerText->text, "NEW HERO UNLOCK");
}

TEST_F(ChestScreenTest, WithEverySkinOwnedTheBestPrizeIsFiveHundredCoins) {
  // H1 was the one skin still to win, so excluding it leaves the screen without a candidate.
  Find("H1")->ForInApps = true;  // sold through the store: never a chest's prize
  Open();
  EXPECT_EQ(screen->SkinReward, nullptr);
  EXPECT_EQ(screen->bestPrizeImage->sprite, screen->coinSprite);
  Tap(0);
  // The plan still has a skin step when there is no skin to give. That step then pays the fixed
  // amount instead of one from the shuffled list.
  Prefs::SetInt(ChestOpenningUI::ChestNumberKey, SkinStep());
  const int coins = profile.SoftCoins();
  Tap(1);
  EXPECT_EQ(profile.SoftCoins(), coins + ChestOpenningUI::NoSkinCoins);
  EXPECT_EQ(screen->ironChestsUI[1]->coinsItemText->text, "500");
  EXPECT_FALSE(panel->PanelShown());
}

TEST_F(ChestScreenTest, ClosingUnpausesAndLoadsTheNextStage) {
  Open(0);
  EXPECT_TRUE(Visible(screen->closePanelButton));
  screen->closePanelButton->Press();
  EXPECT_FALSE(screen->Shown());
  EXPECT_FALSE(run.paused);
  EXPECT_EQ(run.nextStageLoads, 1);
}

// The level run owns the profile and goes first when a scene is cleared: the
// screen must hold nothing of it (this crashed the game at quit once).
TEST_F(ChestScreenTest, TheScreenOutlivesTheProfileItWasOpenedWith) {
  {
    // This profile dies at the end of the block while the screen lives on. A pointer or
    // subscription that the screen kept would then refer to freed memory in the steps below.
    auto shortLived = std::make_unique<PlayerProfile>();
    run.profile = shortLived.get();
    Open();
    Tap(0);
  }
  // The run still points at the destroyed profile, so this is cleared before the next frame can
  // use it.
  run.profile = nullptr;
  Step();
  Destroy(&screen->gameObject());
  Step();
  EXPECT_EQ(ChestOpenningUI::Instance, nullptr);
}

}  // namespace
}  // namespace kf::test
