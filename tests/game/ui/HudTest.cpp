// The shipped in-level HUD against the real hero and a stand-in run: the
// health bar's slide and its truncation, the hearts above the hero, the key
// slots, the coin counter's first appearance, the level texts and the stage
// strip, the boss bar, and a layout where long Russian texts fit and nothing
// overlaps at 16:9 and at 20:9.
#include <gtest/gtest.h>

#include <string>

#include "game/player/HeroFixture.h"
#include "economy/PlayerProfile.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/BossUI.h"
#include "ui/CoinsUI.h"
#include "ui/GameplayUI.h"
#include "ui/HealthUI.h"
#include "ui/HeartbreakUI.h"
#include "ui/HeartsUI.h"
#include "ui/IHud.h"
#include "ui/KeyUI.h"
#include "ui/KeysUI.h"
#include "ui/LevelInfoUI.h"
#include "ui/StageIconUI.h"

namespace kf::test {
namespace {

// A boss with health to show and the hits it takes.
class FakeBoss final : public Component, public IHeroEnemy {
 public:
  int health = 10;
  Event<> die;
  Event<int> hit;
  Component& EnemyComponent() override { return *this; }
  glm::vec3 ColliderCenter() const override { return transform().position(); }
  void StartMove() override {}
  void StopMove() override {}
  void TakeDamage(int d) override {
    health -= d;
    hit.Invoke(d);
  }
  void PushRagdoll(const glm::vec3&) override {}
  Event<>& OnDie() override { return die; }
  int CurrentHealth() const override { return health; }
  Event<int>* TakeDamageEvent() override { return &hit; }
};

class HudTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    run.profile = &profile;
    GameObject* cam = Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition(Vec3(0, 2, -18));
    cam->AddComponent<Camera>();
  }
  void TearDown() override {
    Screen::SetSize(1280, 720);
    HeroTest::TearDown();
  }
  GameObject* Spawn(const std::string& name) {
    auto t = AssetDatabase::Load<Template>(name);
    EXPECT_TRUE(t) << name;
    return t ? Instantiate(*t) : nullptr;
  }
  void MakeHud() {
    hud = Spawn("Hud");
    ASSERT_TRUE(hud);
    Step();
  }
  template <class T>
  T* At(const std::string& path) {
    Transform* t = hud->transform().Find(path);
    EXPECT_TRUE(t) << path;
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }
  std::string BarText() { return At<Text>("Health/Bar/Value")->text; }
  float BarValue() { return At<Slider>("Health/Bar")->value(); }

  PlayerProfile profile;
  GameObject* hud = nullptr;
};

TEST_F(HudTest, TheHealthBarSlidesInRealTimeShowingTheTruncatedValue) {
  MakeHud();
  EXPECT_EQ(BarText(), "100/100");
  // A fall of one: the routine's first step still shows the old value, every later one the new.
  hero->SetHealth(99);
  Step();
  EXPECT_EQ(BarText(), "100/100");
  Step();
  EXPECT_EQ(BarText(), "99/100");
  EXPECT_TRUE(HealthUI::Instance->Animating());
  Step(12);
  EXPECT_EQ(BarText(), "99/100");
  Step(12);
  EXPECT_FALSE(HealthUI::Instance->Animating());
  EXPECT_EQ(BarValue(), 99);

  // A rise of one shows the new value only at the end; slow motion does not hold it up.
  Time::SetTimeScale(0.1f);
  hero->SetHealth(50);
  Step(30);
  hero->SetHealth(51);
  for (int i = 0; i < 20; ++i) {
    Step();
    EXPECT_EQ(BarText(), "50/100") << "frame " << i;
  }
  Step(5);
  EXPECT_EQ(BarText(), "51/100");
  Time::SetTimeScale(1.0f);

  // A new change cancels the running slide and starts from where the bar stands.
  hero->SetHealth(100);
  Step(11);  // about half way from 51 to 100
  const float halfway = BarValue();
  EXPECT_GT(halfway, 60);
  EXPECT_LT(halfway, 90);
  hero->SetHealth(40);
  EXPECT_EQ(BarValue(), halfway);
  Step(40);
  EXPECT_EQ(BarText(), "40/100");

  // A slide of no length jumps at once.
  HealthUI::Instance->_healthbarAnimTime = 0;
  hero->SetHealth(10);
  Step();
  EXPECT_EQ(BarText(), "10/100");
}

TEST_F(HudTest, TheHeartsBreakOneByOneAndHideRecentredOnWhatIsLeft) {
  GameObject* row = Spawn("HeroHearts");
  ASSERT_TRUE(row);
  auto* hearts = row->GetComponent<HeartsUI>();
  hearts->HealthPerHeart = 34;  // the hero's 100 are three hearts
  Step();
  ASSERT_EQ(hearts->Heartbreaks().size(), 3u);
  std::vector<HeartbreakUI*> before;
  for (auto& h : hearts->Heartbreaks()) before.push_back(h.get());
  for (HeartbreakUI* h : before) EXPECT_FALSE(h->gameObject().activeSelf());

  hero->SetHealth(66);
  for (HeartbreakUI* h : before) EXPECT_TRUE(h->gameObject().activeSelf());
  // The first heart broke and went to the end of the list.
  EXPECT_FALSE(before[0]->IsVisible());
  EXPECT_EQ(hearts->Heartbreaks().back().get(), before[0]);
  EXPECT_EQ(hearts->VisibleHeartsCount(), 2);
  // The row follows the hero.
  EXPECT_NEAR(row->transform().position().y, hero->transform().position().y + hearts->offsetFromHero.y, 1e-3);

  Step(80);  // 1.3 s of game time
  for (HeartbreakUI* h : before) EXPECT_FALSE(h->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(hearts->Heartbreaks()[0]->transform().localPosition().x, -2.5f);
  EXPECT_FLOAT_EQ(hearts->Heartbreaks()[1]->transform().localPosition().x, 2.5f);

  // A change that keeps the count of hearts breaks none; a heal fills the row.
  hero->SetHealth(67);
  EXPECT_EQ(hearts->VisibleHeartsCount(), 2);
  hero->SetHealth(100);
  EXPECT_EQ(hearts->VisibleHeartsCount(), 3);
  // A loss of two hearts breaks two.
  hero->SetHealth(30);
  EXPECT_EQ(hearts->VisibleHeartsCount(), 1);
}

TEST_F(HudTest, WithTheHandlerOffTheHeartsNeverShow) {
  GameObject* row = Spawn("HeroHearts");
  auto* hearts = row->GetComponent<HeartsUI>();
  hearts->OnHealthChangedHandlerActive = false;
  Step();
  hero->SetHealth(40);
  Step(5);
  for (auto& h : hearts->Heartbreaks()) EXPECT_FALSE(h->gameObject().activeInHierarchy());
  EXPECT_EQ(hearts->VisibleHeartsCount(), 2);
}

TEST_F(HudTest, TheKeySlotsShowTheKeysAfterTheirDelayOrAtOnceWhenHidden) {
  MakeHud();
  auto* keys = At<KeysUI>("Health/Keys");
  ASSERT_TRUE(keys);
  auto slot = [&](int i) { return At<KeyUI>("Health/Keys/Key" + std::to_string(i)); };
  auto filled = [&](int i) {
    KeyUI* k = slot(i);
    const bool colour = k->image->color == k->keyColor;
    EXPECT_EQ(colour, !k->_noKeyEffect->enabled()) << "slot " << i << ": the empty look is on exactly while empty";
    return colour;
  };
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(filled(i));
  profile.SetKeysCount(2);
  EXPECT_FALSE(filled(0));  // a key shows after the burst of its chest
  Step(static_cast<int>(keys->updateStateDelay * 60) + 2);
  EXPECT_TRUE(filled(0));
  EXPECT_TRUE(filled(1));
  EXPECT_FALSE(filled(2));
  // The slots hidden: a change shows at once.
  keys->gameObject().SetActive(false);
  profile.SetKeysCount(3);
  EXPECT_TRUE(filled(2));
}

TEST_F(HudTest, TheCoinCounterAppearsWithTheFirstCoinsAndStays) {
  MakeHud();
  auto* coins = At<CoinsUI>("Coins");
  ASSERT_TRUE(coins);
  EXPECT_FALSE(coins->gameObject().activeSelf());
  profile.SetSoftCoins(0);
  EXPECT_FALSE(coins->gameObject().activeSelf());
  profile.SetSoftCoins(25);
  EXPECT_TRUE(coins->gameObject().activeSelf());
  EXPECT_EQ(At<Text>("Coins/Count")->text, "25");
  profile.SetSoftCoins(0);
  EXPECT_TRUE(coins->gameObject().activeSelf());
  EXPECT_EQ(At<Text>("Coins/Count")->text, "0");
  // Coins fly to the counter's icon.
  auto* targets = services().FindService<IHudTargets>();
  ASSERT_TRUE(targets);
  EXPECT_EQ(targets->CoinIconScreenPoint(), RectTransform::Of(At<Image>("Coins/Icon")->gameObject())->screenCenter());
}

TEST_F(HudTest, AProfileThatHasCoinsShowsTheCounterFromTheStart) {
  profile.SetSoftCoins(40);
  MakeHud();
  EXPECT_TRUE(At<CoinsUI>("Coins")->gameObject().activeSelf());
  EXPECT_EQ(At<Text>("Coins/Count")->text, "40");
}

TEST_F(HudTest, TheLevelFlowFillsTheTextsAndTheStrip) {
  MakeHud();
  IHud* h = services().FindService<IHud>();
  ASSERT_TRUE(h);
  h->SetNameLevel(7);
  h->SetLevelAndStageText(12, 3);
  h->SetDifficultyText(4);
  EXPECT_EQ(At<Text>("Level/Title")->text, "LEVEL 7");
  EXPECT_EQ(At<Text>("Level/LevelStage")->text, "12.3");
  EXPECT_EQ(At<Text>("Level/Config")->text, "4");

  std::vector<StageIconParams> icons(7);
  icons[0].Completed = true;
  icons[1].Current = true;
  icons[3].Skin = true;
  icons[6].Boss = icons[6].Skin = true;
  h->SetStageIcons(icons);
  Step();
  h->SetStageIcons(icons);  // a rebuild replaces the strip
  Step();
  Transform* strip = hud->transform().Find("Level/StagesCount/Progress/Icons");
  ASSERT_EQ(strip->children().size(), 7u);
  auto* info = At<LevelInfoUI>("Level");
  auto icon = [&](int i) { return strip->children()[static_cast<std::size_t>(i)]->gameObject().GetComponent<StageIconUI>(); };
  EXPECT_EQ(icon(0)->progressImage->color, icon(0)->completedColor);
  EXPECT_EQ(icon(1)->progressImage->color, icon(1)->currentColor);
  EXPECT_EQ(icon(2)->progressImage->color, icon(2)->incompletedColor);
  EXPECT_FALSE(icon(0)->additionalIcon->gameObject().activeSelf());
  EXPECT_TRUE(icon(0)->progressImage->sprite == icon(0)->progressLongSprite);
  // The skin wins over the boss, with the short segment.
  EXPECT_TRUE(icon(6)->additionalIcon->gameObject().activeSelf());
  EXPECT_TRUE(icon(6)->additionalIcon->sprite == icon(6)->skinSprite);
  EXPECT_TRUE(icon(6)->progressImage->sprite == icon(6)->progressShortSprite);
  StageIconParams boss;
  boss.Boss = true;
  icon(5)->SetParams(boss);
  EXPECT_TRUE(icon(5)->additionalIcon->sprite == icon(5)->bossSprite);
  StageIconParams done = boss;
  done.Completed = true;
  icon(5)->SetParams(done);
  EXPECT_FALSE(icon(5)->additionalIcon->gameObject().activeSelf());
  EXPECT_TRUE(icon(5)->progressImage->sprite == icon(5)->progressLongSprite);

  // The failure panel hides the strip and the title; the continue brings them back.
  h->SetStageCountPanelVisible(false);
  EXPECT_FALSE(info->stagesCountPanel->activeSelf());
  EXPECT_FALSE(info->levelInfo->gameObject().activeSelf());
  h->SetStageCountPanelVisible(true);
  EXPECT_TRUE(info->stagesCountPanel->activeSelf());
  EXPECT_TRUE(info->levelInfo->gameObject().activeSelf());
}

TEST_F(HudTest, TheBossBarFollowsTheBoundBossAndGoesWithIt) {
  MakeHud();
  auto* bar = At<BossUI>("Boss");
  ASSERT_TRUE(bar);
  EXPECT_FALSE(bar->IsActive());
  GameObject* boss = Create("Boss");
  auto* b = boss->AddComponent<FakeBoss>();
  services().FindService<IHud>()->SetBossBar(boss);
  EXPECT_TRUE(bar->IsActive());
  Image* fill = bar->HealthbarImage.get();
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
  b->TakeDamage(3);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.7f);
  b->TakeDamage(30);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
  // A second boss replaces the first, at its own full health.
  GameObject* second = Create("Boss2");
  auto* b2 = second->AddComponent<FakeBoss>();
  b2->health = 4;
  services().FindService<IHud>()->SetBossBar(second);
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
  b->TakeDamage(1);
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
  b2->TakeDamage(1);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.75f);
  // The boss went with its stage: the bar goes too.
  Destroy(second);
  Step(2);
  EXPECT_FALSE(bar->IsActive());
}

// Every widget's rect on the screen, and whether two of them meet.
struct ScreenBox {
  std::string name;
  glm::vec2 min, max;
};
ScreenBox BoxOf(const std::string& name, const RectTransform& rt) {
  glm::vec2 c[4];
  rt.GetScreenCorners(c);
  ScreenBox b{name, c[0], c[0]};
  for (auto& p : c) b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
  return b;
}
bool Meet(const ScreenBox& a, const ScreenBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(HudTest, LongRussianTextsFitAndNothingOverlapsOnPhonesOfBothShapes) {
  MakeHud();
  GameObject* menu = Spawn("LevelMenu");
  ASSERT_TRUE(menu);
  Step();
  // The longest texts a Russian player sees: a three-digit level, a full coin purse.
  At<Text>("Level/Title")->SetText("УРОВЕНЬ 100");
  At<Text>("Coins/Count")->SetText("9999999");
  At<Text>("Health/Bar/Value")->SetText("100/100");
  At<Text>("Level/LevelStage")->SetText("100.8");
  At<Text>("Level/Config")->SetText("10");
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Screen::SetSize(size.x, size.y);
    Step();
    for (const char* path : {"Level/Title", "Coins/Count", "Health/Bar/Value", "Level/LevelStage", "Level/Config"}) {
      Text* t = At<Text>(path);
      const UiRect r = RectTransform::Of(t->gameObject())->rect();
      const TextLayoutResult& l = t->Layout(r, 1.0f);
      EXPECT_LE(l.textSize.x, r.size.x + 0.5f) << path << ": \"" << t->text << "\" is cut";
      EXPECT_LE(l.textSize.y, r.size.y + 0.5f) << path;
      EXPECT_GE(l.usedFontSize, t->fontSizeMin) << path;
      EXPECT_EQ(l.lineCount, 1) << path;
    }
    std::vector<ScreenBox> boxes;
    for (const char* path : {"Health/Portrait", "Health/Bar", "Health/Keys", "Coins", "Level/Title", "Level/StagesCount",
                             "Boss/Panel", "Level/LevelStage", "Level/Config"})
      boxes.push_back(BoxOf(path, *RectTransform::Of(hud->transform().Find(path)->gameObject())));
    for (const char* path : {"PlayMode/PauseButton", "PlayMode/Boosters/Hammer", "PlayMode/Boosters/MedKit",
                             "PlayMode/Boosters/Shield", "Arrow"})
      boxes.push_back(BoxOf(path, *RectTransform::Of(menu->transform().Find(path)->gameObject())));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_GE(boxes[i].min.x, 0) << boxes[i].name << " leaves the screen";
      EXPECT_LE(boxes[i].max.x, static_cast<float>(size.x)) << boxes[i].name;
      EXPECT_GE(boxes[i].min.y, 0) << boxes[i].name;
      EXPECT_LE(boxes[i].max.y, static_cast<float>(size.y)) << boxes[i].name;
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(Meet(boxes[i], boxes[j])) << boxes[i].name << " meets " << boxes[j].name;
    }
  }
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

// The menu stands over the floor about to be played. On level 1's first floor the figures of
// the opening dialogue stand a little left and right of the middle, from the bottom bar up to
// their heads; the camera frames them by the boss, so where they stand (in canvas units from
// the screen's middle) depends on the screen's shape. No menu piece may cover them, leave the
// screen or meet another piece, on the first launch's pieces and the later launches' alike.
TEST_F(HudTest, TheMenuKeepsClearOfTheFiguresBehindItOnPhonesOfBothShapes) {
  MakeHud();
  GameObject* menu = Spawn("LevelMenu");
  ASSERT_TRUE(menu);
  Step(120);  // the menu's opening animation has settled
  struct Case {
    glm::ivec2 size;
    float left, right;  // the figures' band, canvas units from the middle
  } cases[] = {{{1280, 720}, -250, 345}, {{2400, 1080}, -150, 575}};
  const std::string c = "MenuPanel/Content/";
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.size.x) + "x" + std::to_string(k.size.y));
    Screen::SetSize(k.size.x, k.size.y);
    Step();
    const float s = static_cast<float>(k.size.y) / 1080.0f, mid = static_cast<float>(k.size.x) / 2;
    // From just above the bottom bar to over the boss's head, bottom-up.
    const ScreenBox figures{"the figures", {mid + k.left * s, 110 * s}, {mid + k.right * s, 480 * s}};
    std::vector<ScreenBox> boxes;
    for (const char* path : {"Title", "Level", "Map", "Play", "Settings", "Skins", "Shop", "Boosters/Hammer",
                             "Boosters/MedKit", "Boosters/Shield", "Coins"})
      boxes.push_back(BoxOf(path, *RectTransform::Of(menu->transform().Find(c + path)->gameObject())));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_GE(boxes[i].min.x, 0) << boxes[i].name << " leaves the screen";
      EXPECT_LE(boxes[i].max.x, static_cast<float>(k.size.x)) << boxes[i].name;
      EXPECT_GE(boxes[i].min.y, 0) << boxes[i].name;
      EXPECT_LE(boxes[i].max.y, static_cast<float>(k.size.y)) << boxes[i].name;
      EXPECT_FALSE(Meet(boxes[i], figures)) << boxes[i].name << " covers the figures: " << boxes[i].min.x << ".." << boxes[i].max.x << ", " << boxes[i].min.y << ".." << boxes[i].max.y;
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(Meet(boxes[i], boxes[j])) << boxes[i].name << " meets " << boxes[j].name;
    }
    // PLAY stays the biggest thing to press.
    const ScreenBox& play = boxes[3];
    EXPECT_GE(play.max.x - play.min.x, 500 * s);
    EXPECT_GE(play.max.y - play.min.y, 180 * s);
  }
}

// A 20:9 phone's camera cut-out or rounded corner takes a strip at each side (4.5% of the
// height, 48.6 px on a 1080 px phone). The buttons and counters at the side edges keep their
// authored distance from that strip, so none starts inside it; on 16:9 there is no strip and
// every piece stands where the layout puts it, to the pixel.
TEST_F(HudTest, TheSideButtonsKeepClearOfACameraCutOutAndStayPutOn16By9) {
  MakeHud();
  GameObject* menu = Spawn("LevelMenu");
  ASSERT_TRUE(menu);
  Step(120);  // the menu's opening animation has settled
  struct Piece {
    bool inHud;
    const char* path;
    bool left;         // anchored at the left edge (else the right)
    glm::vec2 min16;   // its bottom-left corner on a 1920x1080 screen
  } pieces[] = {
      {false, "PlayMode/PauseButton", true, {40, 880}},
      {false, "PlayMode/Boosters/Hammer", true, {50, 550}},
      {false, "PlayMode/Boosters/MedKit", true, {50, 315}},
      {false, "PlayMode/Boosters/Shield", true, {50, 80}},
      {false, "MenuPanel/Content/Settings", true, {75, 865}},
      {false, "MenuPanel/Content/Skins", true, {75, 565}},
      {false, "MenuPanel/Content/Shop", true, {75, 55}},
      {false, "MenuPanel/Content/Coins", false, {1550, 928}},
      {false, "MenuPanel/Content/Boosters/Hammer", false, {1355, 283}},
      {false, "MenuPanel/Content/Boosters/MedKit", false, {1535, 283}},
      {false, "MenuPanel/Content/Boosters/Shield", false, {1715, 283}},
      {true, "Health/Portrait", true, {226, 886}},
      {true, "Health/Bar", true, {386, 954}},
      {true, "Coins", false, {1550, 928}},
      {true, "EnemyCount", false, {1660, 820}},
      {true, "Level/Config", false, {1814, 18}},
  };
  auto box = [&](const Piece& p) {
    Transform* t = (p.inHud ? hud : menu)->transform().Find(p.path);
    EXPECT_TRUE(t) << p.path;
    return t ? BoxOf(p.path, *RectTransform::Of(t->gameObject())) : ScreenBox{p.path, {}, {}};
  };
  Screen::SetSize(1920, 1080);
  Step();
  for (const Piece& p : pieces) {
    const ScreenBox b = box(p);
    EXPECT_NEAR(b.min.x, p.min16.x, 0.01f) << p.path << " moved on 16:9";
    EXPECT_NEAR(b.min.y, p.min16.y, 0.01f) << p.path << " moved on 16:9";
  }
  Screen::SetSize(2400, 1080);
  Step();
  const float inset = 0.045f * 1080;
  for (const Piece& p : pieces) {
    const ScreenBox b = box(p);
    EXPECT_GE(b.min.x, inset - 0.01f) << p.path << " starts inside the cut-out";
    EXPECT_LE(b.max.x, 2400 - inset + 0.01f) << p.path << " ends inside the cut-out";
    // The same distance from the strip as from the edge of a 16:9 screen, at the same height.
    const float x = p.left ? p.min16.x + inset : p.min16.x + (2400 - 1920) - inset;
    EXPECT_NEAR(b.min.x, x, 0.01f) << p.path;
    EXPECT_NEAR(b.min.y, p.min16.y, 0.01f) << p.path;
  }
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

// What the HUD tells the tutorial's hints to keep below: nothing while hidden; while it
// shows, its whole top row (the portrait and health bar, the level title, the coins) and
// no more than that, on phones of both shapes.
TEST_F(HudTest, ItsTopRowIsWhatItCoversOfTheScreen) {
  MakeHud();
  auto* ui = hud->GetComponent<GameplayUI>();
  ASSERT_TRUE(ui);
  const IHudCover& cover = *ui;
  EXPECT_EQ(cover.CoveredTopHeight(), 0.0f) << "a hidden HUD covers nothing";
  ui->SetVisible(true);
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Screen::SetSize(size.x, size.y);
    Step();
    const float covered = cover.CoveredTopHeight();
    for (const char* path : {"Health/Portrait", "Health/Bar", "Level/Title", "Coins"}) {
      const ScreenBox b = BoxOf(path, *RectTransform::Of(hud->transform().Find(path)->gameObject()));
      EXPECT_GE(covered + 0.5f, size.y - b.min.y) << path << " lies below what the HUD says it covers";
    }
    EXPECT_LT(covered, size.y * 0.3f) << "the top row only";
  }
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

// The purse is on view outside play too: the menu shows it where the heads-up display keeps
// it in play (one place on every phone shape), the shop shows it on its card, and both follow
// the coins as a purchase or a reward changes them.
TEST_F(HudTest, TheMenuAndTheShopShowThePlayersCoinsWhereThePlayShowsThem) {
  profile.SetSoftCoins(1250);
  MakeHud();
  GameObject* menu = Spawn("LevelMenu");
  ASSERT_TRUE(menu);
  Step(2);
  const std::string inMenu = "MenuPanel/Content/Coins", inShop = "MenuPanel/ShopWindow/Card/Coins",
                    inSkins = "MenuPanel/SkinShopWindow/Card/Coins";
  for (const std::string& path : {inMenu, inShop, inSkins})
    ASSERT_TRUE(menu->transform().Find(path + "/Count")) << path;
  auto count = [&](const std::string& path) {
    return menu->transform().Find(path + "/Count")->gameObject().GetComponent<Text>()->text;
  };
  EXPECT_EQ(count(inMenu), "1250");
  EXPECT_EQ(count(inShop), "1250");
  EXPECT_EQ(count(inSkins), "1250") << "a player choosing a skin to buy sees what they have";
  profile.SetSoftCoins(2250);  // a pack of 1000 bought
  Step();
  EXPECT_EQ(count(inMenu), "2250");
  EXPECT_EQ(count(inShop), "2250");
  EXPECT_EQ(count(inSkins), "2250");
  Step(120);  // the menu's opening animation has settled
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Screen::SetSize(size.x, size.y);
    Step();
    const ScreenBox m = BoxOf("menu", *RectTransform::Of(menu->transform().Find(inMenu)->gameObject()));
    const ScreenBox h = BoxOf("hud", *RectTransform::Of(hud->transform().Find("Coins")->gameObject()));
    EXPECT_NEAR(m.min.x, h.min.x, 0.5f) << m.min.x << "," << m.min.y << " vs " << h.min.x << "," << h.min.y;
    EXPECT_NEAR(m.max.x, h.max.x, 0.5f);
    EXPECT_NEAR(m.min.y, h.min.y, 0.5f);
    EXPECT_NEAR(m.max.y, h.max.y, 0.5f);
  }
}

// The boss bar belongs to the top row: bound to a boss it makes the band the HUD covers no
// deeper (below the title it lay over the boss's head on a 20:9 phone), meets neither the
// title, in either language, nor the health panel nor the coins, and stays long enough to
// read a boss's health at a glance.
TEST_F(HudTest, TheBossBarKeepsTheTopRowThinOnPhonesOfBothShapes) {
  MakeHud();
  auto* ui = hud->GetComponent<GameplayUI>();
  ASSERT_TRUE(ui);
  ui->SetVisible(true);
  At<Text>("Coins/Count")->SetText("9999999");
  hud->transform().Find("Coins")->gameObject().SetActive(true);
  GameObject* boss = Create("Boss");
  boss->AddComponent<FakeBoss>();
  for (const char* title : {"LEVEL 100", "УРОВЕНЬ 100"})
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
      SCOPED_TRACE(std::string(title) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
      At<Text>("Level/Title")->SetText(title);
      Screen::SetSize(size.x, size.y);
      services().FindService<IHud>()->SetBossBar(nullptr);
      Step();
      const float without = ui->CoveredTopHeight();
      services().FindService<IHud>()->SetBossBar(boss);
      Step();
      ASSERT_TRUE(At<BossUI>("Boss")->IsActive());
      EXPECT_LE(ui->CoveredTopHeight(), without + 0.5f) << "the boss bar deepens the top band";
      const ScreenBox bar = BoxOf("Boss/Panel", *RectTransform::Of(hud->transform().Find("Boss/Panel")->gameObject()));
      EXPECT_GE(bar.min.x, 0);
      EXPECT_LE(bar.max.x, static_cast<float>(size.x));
      EXPECT_LE(bar.max.y, static_cast<float>(size.y));
      EXPECT_GE(bar.max.x - bar.min.x, 340.0f * size.y / 1080.0f) << "too short to read";
      for (const char* path : {"Level/Title", "Coins", "Health/Bar", "Health/Keys", "Health/Portrait"}) {
        const ScreenBox b = BoxOf(path, *RectTransform::Of(hud->transform().Find(path)->gameObject()));
        EXPECT_FALSE(Meet(bar, b)) << "the boss bar meets " << path;
      }
      // The title's text itself, as laid out, ends short of the bar's skull.
      Text* t = At<Text>("Level/Title");
      const ScreenBox tb = BoxOf("Level/Title", *RectTransform::Of(t->gameObject()));
      const float scale = size.y / 1080.0f;
      const float textRight = 0.5f * (tb.min.x + tb.max.x) + 0.5f * t->Layout(RectTransform::Of(t->gameObject())->rect(), 1.0f).textSize.x * scale;
      EXPECT_LT(textRight, bar.min.x);
    }
}

}  // namespace
}  // namespace kf::test
