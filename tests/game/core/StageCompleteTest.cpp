// The stage-complete screen built from its shipped template, headless: what it
// shows, what continue credits (once, and across a restart in the middle of the
// count-up), what the roulette pays, and where it leads on.
#include <gtest/gtest.h>

#include <filesystem>

#include "FlowFixture.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/Instantiate.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "economy/IChestScreen.h"
#include "skins/INewSkinScreen.h"
#include "ui/MoneyTransfer.h"
#include "ui/RouletteUI.h"
#include "ui/StageCompleteUI.h"

namespace kf::test {
namespace {

// The advertisement panel: remembers the request; the test decides how it ends.
struct FakeAds final : IAdPanel {
  enum class Mode { Hold, Watch, Dismiss, NoFill } mode = Mode::Watch;
  std::vector<std::string> placements;
  int hides = 0;
  void ShowRewarded(const std::string& p, std::function<void()> reward, std::function<void()> dismiss) override {
    placements.push_back(p);
    if (mode == Mode::Watch) reward();
    else if (mode == Mode::Dismiss) dismiss();
    else if (mode == Mode::NoFill) HidePanel();  // the panel closes at once, no action runs
  }
  void ShowInterstitial(const std::string&) override {}
  void HidePanel() override { ++hides; }
};

// The new-skin screen: due or not; shown means it took over leading on.
struct FakeNewSkin final : INewSkinScreen {
  bool due = false;
  int shows = 0;
  bool IsNewSkin() override { return due; }
  void ShowWithDelayIfSkin(float) override { ++shows; }
  void SetActive(bool) override {}
  void ArmProgressAnimation() override {}
  bool Shown() const override { return shows > 0; }
  Skin* CurrentSkin() const override { return nullptr; }
  int LastOfferStage() const override { return 6; }
};

// The chest screen: opened means it took over leading on.
struct FakeChestScreen final : IChestScreen {
  int opens = 0;
  void OpenFromStageComplete() override { ++opens; }
  bool Shown() const override { return opens > 0; }
};

class StageCompleteTest : public GameTest {
 protected:
  bool WithPhysics() const override { return false; }
  void SetUp() override {
    GameTest::SetUp();
    run.profile = &profile;
    run.stage = 3;
    services().Override<ILevelRun>(&run);
    services().Override<IAdPanel>(&ads);
    services().Override<INewSkinScreen>(&skins);
    services().Override<IChestScreen>(&chests);
    GameObject* h = Create("Hero");
    hero = h->AddComponent<FakeHero>();
    services().Override<IHero>(hero);
    profile.SetSoftCoins(100);
  }
  StageCompleteUI* Spawn() {
    auto t = AssetDatabase::Load<Template>("StageCompleteScreen");
    if (!t) return nullptr;
    GameObject* go = Instantiate(*t);
    Step();
    return go ? go->GetComponent<StageCompleteUI>() : nullptr;
  }
  // Opens the screen and waits until continue can be pressed.
  StageCompleteUI* Open() {
    StageCompleteUI* s = Spawn();
    if (!s) return nullptr;
    s->ShowStageComplete();
    EXPECT_TRUE(StepUntil([&] { return s->_continuePanel->activeInHierarchy(); }, 400));
    return s;
  }
  static std::string TextOf(const Ref<Text>& t) { return t ? t->text : "<none>"; }
  // Puts the roulette's cursor on the cell with `multiplier` and stops it there.
  static void StopOn(StageCompleteUI& s, int multiplier) {
    RouletteUI& r = *s._roulette;
    r.StopRoulette();
    for (auto& c : r._cells)
      if (c->Multiplier == multiplier) {
        r.PlaceCursor(c->rect()->anchoredPosition.x);
        return;
      }
    FAIL() << "no cell x" << multiplier;
  }

  FakeLevelRun run;
  PlayerProfile profile;
  FakeAds ads;
  FakeNewSkin skins;
  FakeChestScreen chests;
  FakeHero* hero = nullptr;
};

TEST_F(StageCompleteTest, ContinueCreditsWhatTheScreenOffersExactlyOnce) {
  struct Case {
    const char* name;
    int kills;
    int multiplier;  // 0: no claim
    FakeAds::Mode ad;
    int credited;
    bool claimShownAfter;
  };
  const Case cases[] = {
      {"no kills, no claim", 0, 0, FakeAds::Mode::Watch, 50, true},
      {"three kills, no claim", 3, 0, FakeAds::Mode::Watch, 80, true},
      {"x3 claimed and watched", 3, 3, FakeAds::Mode::Watch, 240, false},
      {"x5 claimed and watched", 2, 5, FakeAds::Mode::Watch, 350, false},
      {"x3 claimed, advertisement closed early", 3, 3, FakeAds::Mode::Dismiss, 80, true},
      {"x2 claimed, no advertisement to show", 1, 2, FakeAds::Mode::NoFill, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile.SetSoftCoins(100);
    ads = FakeAds{};
    ads.mode = c.ad;
    hero->killed = c.kills;
    StageCompleteUI* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(TextOf(s->_stageCompleteText), "STAGE COMPLETE");
    EXPECT_EQ(TextOf(s->_killedEnemiesCountText), "x" + std::to_string(c.kills));
    EXPECT_EQ(TextOf(s->_killsRewardText), "+" + std::to_string(c.kills * 10));
    EXPECT_EQ(TextOf(s->_finishRewardText), "+50");
    if (c.multiplier) {
      StopOn(*s, c.multiplier);
      Step();
      EXPECT_EQ(TextOf(s->_claimBtnText), "x" + std::to_string(c.multiplier));
      s->_claimButton->Press();
      ASSERT_EQ(ads.placements, (std::vector<std::string>{"RewardCoinX" + std::to_string(c.multiplier)}));
      Step(70);  // the count-up takes one second
      EXPECT_EQ(TextOf(s->_finishRewardText), "+" + std::to_string(s->finishReward()));
    }
    EXPECT_EQ(s->_claimButton->gameObject().activeSelf(), c.claimShownAfter);
    // Two quick taps: the second is ignored.
    s->_closeBtn->Press();
    s->_closeBtn->Press();
    ASSERT_TRUE(StepUntil([&] { return !s->shown(); }, 600));
    EXPECT_EQ(profile.SoftCoins(), 100 + c.credited);
    EXPECT_EQ(TextOf(s->_coinsText), std::to_string(100 + c.credited)) << "the counter shows what was credited";
    EXPECT_FALSE(Prefs::HasKey(StageCompleteUI::PendingRewardKey));
    EXPECT_EQ(s->_moneyForEnemiesTransfer->flyingCoins() + s->_moneyForFinishTransfer->flyingCoins(), 0u);
    Destroy(&s->gameObject());
    Step();
  }
}

TEST_F(StageCompleteTest, ARestartDuringTheCountUpCreditsTheRewardOnceAtTheNextStart) {
  // A store on disk: what a killed process leaves is what the file holds.
  const std::string file = (dir().path / "prefs.sqlite").string();
  auto store = std::make_unique<PrefsStore>(file);
  Prefs::SetStore(store.get());
  profile.SetSoftCoins(100);
  hero->killed = 2;
  StageCompleteUI* s = Open();
  ASSERT_TRUE(s);
  s->_closeBtn->Press();
  Step(20);  // part of the coins have flown
  ASSERT_TRUE(s->transferring());
  const std::string killed = (dir().path / "killed.sqlite").string();
  // The database with its write-ahead log, as they lie on disk at this moment.
  for (const char* suffix : {"", "-wal", "-shm"})
    if (std::filesystem::exists(file + suffix)) std::filesystem::copy_file(file + suffix, killed + suffix);

  // Finishing normally leaves nothing to credit again.
  ASSERT_TRUE(StepUntil([&] { return !s->shown(); }, 600));
  EXPECT_EQ(profile.SoftCoins(), 170);
  Destroy(&s->gameObject());
  Step();
  EXPECT_EQ(StageCompleteUI::CreditPendingReward(nullptr), 0);
  EXPECT_EQ(profile.SoftCoins(), 170);

  // The process that was killed mid-count starts again: the reward comes once.
  Prefs::SetStore(nullptr);
  store = std::make_unique<PrefsStore>(killed);
  Prefs::SetStore(store.get());
  EXPECT_EQ(profile.SoftCoins(), 100);
  StageCompleteUI* again = Spawn();
  ASSERT_TRUE(again);
  EXPECT_EQ(profile.SoftCoins(), 170);
  Destroy(&again->gameObject());
  Step();
  ASSERT_TRUE(Spawn());
  EXPECT_EQ(profile.SoftCoins(), 170) << "a second start credits nothing";
  engine->ClearScenes();
  Prefs::SetStore(world->prefs.get());
}

TEST_F(StageCompleteTest, ContinueLeadsOnOnceToTheChestsTheSkinScreenTheNextStageOrTheNextLevel) {
  struct Case {
    const char* name;
    int stage;
    bool skinDue;
    int keys;
    int nextStages, levelFinishes, skinShows, chestOpens;
    const char* title;
  };
  const Case cases[] = {
      {"a stage, no skin due", 3, false, 0, 1, 0, 0, 0, "STAGE COMPLETE"},
      {"a stage with a skin due", 3, true, 0, 0, 0, 1, 0, "STAGE COMPLETE"},
      {"past the last skin stage", 7, true, 0, 1, 0, 0, 0, "STAGE COMPLETE"},
      {"the last stage", 8, true, 0, 0, 1, 0, 0, "LEVEL COMPLETE"},
      {"three keys: the chests first", 3, true, 3, 0, 0, 0, 1, "STAGE COMPLETE"},
      {"two keys are not enough", 3, false, 2, 1, 0, 0, 0, "STAGE COMPLETE"},
      {"three keys on the last stage", 8, false, 3, 0, 1, 0, 0, "LEVEL COMPLETE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.stage = c.stage;
    run.nextStageLoads = run.levelFinishes = 0;
    skins = FakeNewSkin{};
    skins.due = c.skinDue;
    chests = FakeChestScreen{};
    profile.SetKeysCount(c.keys);
    StageCompleteUI* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(TextOf(s->_stageCompleteText), c.title);
    s->_closeBtn->Press();
    ASSERT_TRUE(StepUntil([&] { return !s->shown(); }, 600));
    Step(10);
    EXPECT_EQ(run.nextStageLoads, c.nextStages);
    EXPECT_EQ(run.levelFinishes, c.levelFinishes);
    EXPECT_EQ(skins.shows, c.skinShows);
    EXPECT_EQ(chests.opens, c.chestOpens);
    Destroy(&s->gameObject());
    Step();
  }
}

TEST(RouletteTest, TheCursorSweepsBackAndForthAndABoundarySelectsTheRightHandCell) {
  struct Case {
    float t, length, want;
  };
  for (const Case& c : {Case{0, 10, 0}, Case{4, 10, 4}, Case{10, 10, 10}, Case{13, 10, 7}, Case{20, 10, 0},
                        Case{27, 10, 7}, Case{-3, 10, 3}, Case{5, 0, 0}})
    EXPECT_FLOAT_EQ(RouletteUI::PingPong(c.t, c.length), c.want) << c.t << " over " << c.length;
}

TEST_F(StageCompleteTest, TheRouletteCellUnderTheCursorIsTheOneHoveredAndABoundaryBelongsToTheRight) {
  StageCompleteUI* s = Open();
  ASSERT_TRUE(s);
  RouletteUI& r = *s->_roulette;
  r.StopRoulette();
  ASSERT_GE(r._cells.size(), 2u);
  RouletteCellUI* left = r._cells[0].get();
  RouletteCellUI* right = r._cells[1].get();
  r.PlaceCursor(left->rect()->anchoredPosition.x);
  EXPECT_EQ(r.CurrCell(), left);
  EXPECT_TRUE(left->hovered());
  // The authored cells' extents touch, so the sweeping cursor is always over one;
  // the shared edge belongs to the right-hand cell.
  const float leftEnd = left->rect()->anchoredPosition.x + left->rect()->sizeDelta.x * 0.5f;
  const float rightStart = right->rect()->anchoredPosition.x - right->rect()->sizeDelta.x * 0.5f;
  ASSERT_FLOAT_EQ(rightStart, leftEnd);
  r.PlaceCursor(leftEnd);
  EXPECT_EQ(r.CurrCell(), right);
  // Moved apart, the gap between two cells names none.
  right->rect()->anchoredPosition.x += 40;
  r.PlaceCursor(leftEnd + 20);
  EXPECT_EQ(r.CurrCell(), nullptr);
  EXPECT_FALSE(right->hovered());
  r.PlaceCursor(leftEnd + 40);
  EXPECT_EQ(r.CurrCell(), right);
  EXPECT_FALSE(left->hovered());
  EXPECT_TRUE(right->hovered());
  // With no cell under the cursor a claim does nothing.
  r.PlaceCursor(-10000);
  s->_claimButton->Press();
  EXPECT_TRUE(ads.placements.empty());
  // Running, the cursor moves and stays within the authored range.
  r.StartRoulette();
  const float before = r._cursor->anchoredPosition.x;
  Step(5);
  EXPECT_NE(r._cursor->anchoredPosition.x, before);
  EXPECT_GE(r._cursor->anchoredPosition.x, r._minCursorPos);
  EXPECT_LE(r._cursor->anchoredPosition.x, r._maxCursorPos);
}

TEST_F(StageCompleteTest, ATransferMovesExactlyTheSenderAmountWhateverTheFrames) {
  for (int amount : {0, 1, 7, 50, 333, 1001}) {
    for (double dt : {1.0 / 60.0, 1.0 / 23.0, 0.4}) {
      SCOPED_TRACE(std::to_string(amount) + " at dt " + std::to_string(dt));
      StageCompleteUI* s = Spawn();
      ASSERT_TRUE(s);
      MoneyTransfer& kills = *s->_moneyForEnemiesTransfer;
      MoneyTransfer& finish = *s->_moneyForFinishTransfer;
      s->_stageCompletePanel->SetActive(true);
      kills.SenderMoneyText()->SetText("+" + std::to_string(amount));
      finish.SenderMoneyText()->SetText("+5");
      kills.ReceiverMoneyText()->SetText("10");
      int moved = 0;
      kills.OnTransfer.Add([&](int m) { moved += m; });
      RoutineHandle a = kills.TransferMoney(), b = finish.TransferMoney();
      for (int i = 0; i < 400 && (a.running() || b.running()); ++i) Step(1, dt);
      ASSERT_FALSE(a.running() || b.running());
      EXPECT_EQ(moved, amount);
      EXPECT_EQ(kills.SenderMoneyText()->text, "+0");
      EXPECT_EQ(kills.ReceiverMoneyText()->text, std::to_string(10 + amount + 5)) << "both land in one counter";
      Destroy(&s->gameObject());
      Step();
    }
  }
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

UiRect ScreenBoxOf(const GameObject& o) {
  glm::vec2 c[4];
  RectTransform::Of(o)->GetScreenCorners(c);
  glm::vec2 lo = c[0], hi = c[0];
  for (auto& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return UiRect::FromMinMax(lo, hi);
}

// The screen's coin counter counts up over the heads-up display's, which the dim lets show
// through: it must cover it exactly, icon on icon, or the player sees two counters. The card
// keeps clear of it, and nothing on the card meets anything else.
TEST_F(StageCompleteTest, ItsCoinCounterCoversTheHudsAndNothingOverlapsOnPhonesOfBothShapes) {
  StageCompleteUI* s = Open();
  ASSERT_TRUE(s && s->_coinsUi);
  auto hudTemplate = AssetDatabase::Load<Template>("Hud");
  ASSERT_TRUE(hudTemplate);
  GameObject* hud = Instantiate(*hudTemplate);
  ASSERT_TRUE(hud);
  GameObject& hudCoins = hud->transform().Find("Coins")->gameObject();
  hudCoins.SetActive(true);
  GameObject& screenCoins = *s->_coinsUi;
  screenCoins.SetActive(true);
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Screen::SetSize(size.x, size.y);
    Step();
    for (const char* part : {"", "/Icon"}) {
      const Transform* mine = part[0] ? screenCoins.transform().Find(part + 1) : &screenCoins.transform();
      const Transform* its = part[0] ? hudCoins.transform().Find(part + 1) : &hudCoins.transform();
      ASSERT_TRUE(mine && its) << part;
      const UiRect a = ScreenBoxOf(mine->gameObject()), b = ScreenBoxOf(its->gameObject());
      EXPECT_NEAR(a.min.x, b.min.x, 1.0f) << "Coins" << part;
      EXPECT_NEAR(a.min.y, b.min.y, 1.0f) << "Coins" << part;
      EXPECT_NEAR(a.max().x, b.max().x, 1.0f) << "Coins" << part;
      EXPECT_NEAR(a.max().y, b.max().y, 1.0f) << "Coins" << part;
    }
    // The card's pieces inside it and apart, the card clear of the counter.
    const Transform& card = *s->transform().Find("Panel/Card");
    const UiRect cardBox = ScreenBoxOf(card.gameObject());
    const UiRect coinsBox = ScreenBoxOf(screenCoins);
    EXPECT_FALSE(cardBox.min.x < coinsBox.max().x && coinsBox.min.x < cardBox.max().x &&
                 cardBox.min.y < coinsBox.max().y && coinsBox.min.y < cardBox.max().y)
        << "the card runs under the coin counter";
    std::vector<std::pair<const char*, UiRect>> pieces;
    for (const char* path : {"Title", "Kills", "Finish", "Roulette", "Claim", "ContinuePanel"})
      pieces.emplace_back(path, ScreenBoxOf(card.Find(path)->gameObject()));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const UiRect& r = pieces[i].second;
      EXPECT_TRUE(r.min.x >= cardBox.min.x && r.min.y >= cardBox.min.y && r.max().x <= cardBox.max().x &&
                  r.max().y <= cardBox.max().y)
          << pieces[i].first << " leaves the card";
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        const UiRect& o = pieces[j].second;
        EXPECT_FALSE(r.min.x < o.max().x && o.min.x < r.max().x && r.min.y < o.max().y && o.min.y < r.max().y)
            << pieces[i].first << " meets " << pieces[j].first;
      }
    }
  }
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace kf::test
