// The HUD and the chests in the real first level, headless: a hit lowers the
// health bar and breaks hearts above the hero; flying into the chest that
// holds the stage's key adds the key to the profile ("KeysCount") and to the
// key slots; the boss bar falls as the boss is hit; the menu has no HUD behind
// it, the start elevator's ride brings it up with the stage marked on its strip.
#include <gtest/gtest.h>

#include "LevelSceneTest.h"
#include "core/BaseLevel.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Stage.h"
#include "core/StartElevator.h"
#include "core/StaticGameObserver.h"
#include "economy/ChestItem.h"
#include "economy/IChests.h"
#include "economy/WoodChest.h"
#include "enemies/IEnemies.h"
#include "platform/services/LocalLocale.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "player/Player.h"
#include "ui/BossUI.h"
#include "ui/GameplayUI.h"
#include "ui/HeartbreakUI.h"
#include "ui/HeartsUI.h"
#include "ui/KeyUI.h"
#include "ui/MenuUI.h"
#include "ui/StageIconUI.h"

namespace kf {
namespace {

class HudPlayTest : public test::LevelSceneTest {
 protected:
  // The saved game stands at `stage` of level 1; the start scene forwards there, Play starts it.
  void Play(int stage) {
    ASSERT_NO_FATAL_FAILURE(PlayFromMenu(stage));
    hero = GameHandler::Singleton->Player()->GetComponent<Player>();
    ASSERT_TRUE(hero);
    ASSERT_TRUE(GameplayUI::Instance) << "the level scene holds the HUD";
    hud = &GameplayUI::Instance->gameObject();
  }
  template <class T>
  T* At(const std::string& path) {
    Transform* t = hud->transform().Find(path);
    EXPECT_TRUE(t) << path;
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }

  bool HudDrawn() {
    const Canvas* own = GameplayUI::Instance ? GameplayUI::Instance->gameObject().GetComponent<Canvas>() : nullptr;
    for (const Canvas* drawn : Canvas::RootCanvasesInDrawOrder())
      if (drawn == own) return true;
    return false;
  }
  // The strip's icons as the player sees them: the one marked current, those before it completed.
  void ExpectStripMarks(int current) {
    Transform* strip = hud->transform().Find("Level/StagesCount/Progress/Icons");
    ASSERT_TRUE(strip);
    std::vector<StageIconUI*> icons;
    for (Transform* child : strip->children())
      if (child->gameObject().activeSelf()) icons.push_back(child->gameObject().GetComponent<StageIconUI>());
    ASSERT_EQ(icons.size(), 7u);
    for (int i = 0; i < 7; ++i) {
      StageIconUI* icon = icons[static_cast<std::size_t>(i)];
      ASSERT_TRUE(icon && icon->progressImage);
      const glm::vec4 want = i < current ? icon->completedColor : i == current ? icon->currentColor : icon->incompletedColor;
      EXPECT_EQ(icon->progressImage->color, want) << "icon " << i << " with stage icon " << current << " current";
    }
  }

  Player* hero = nullptr;
  GameObject* hud = nullptr;
};

TEST_F(HudPlayTest, TheMenuHasNoHudBehindItAndTheTitleIsInThePlayersLanguage) {
  struct Case {
    const char* language;
    const char* title;
  };
  for (const Case& c : {Case{"English", "LEVEL 1"}, Case{"Russian", "УРОВЕНЬ 1"}}) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(root().locale().SetLanguage(c.language));
    StaticGameObserver::SaveProgress(1, 0);
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Start"));
    ASSERT_TRUE(StepUntil([&] { return Level() && MenuUI::Instance && GameplayUI::Instance; }, 200));
    Step(3);
    ASSERT_TRUE(MenuUI::Instance->inMenu());
    EXPECT_FALSE(GameplayUI::Instance->IsVisible());
    EXPECT_FALSE(HudDrawn()) << "a HUD element is drawn behind the menu";
    hud = &GameplayUI::Instance->gameObject();
    EXPECT_EQ(At<Text>("Level/Title")->text, c.title);
  }
}

TEST_F(HudPlayTest, TheRideShowsTheHudWithEachStageMarkedAndAPauseHidesIt) {
  Play(1);
  ASSERT_TRUE(StepUntil([&] { return HudDrawn(); }, 10)) << "the start elevator's ride shows the HUD";
  ExpectStripMarks(0);
  EXPECT_EQ(At<Text>("Level/LevelStage")->text, "1.2");

  // The pause menu puts it away; resuming brings it back without a ride.
  MenuUI::Instance->OpenMenu();
  Step();
  EXPECT_FALSE(HudDrawn());
  MenuUI::Instance->Play();
  Step();
  EXPECT_TRUE(HudDrawn());

  // The flow moves on to the next floors: each one is marked as it starts.
  for (int stage : {2, 3}) {
    SCOPED_TRACE(stage);
    Level()->SetCurrStageNumber(stage);
    Level()->LoadNextStage(0);
    const std::string shown = "1." + std::to_string(stage + 1);
    ASSERT_TRUE(StepUntil([&] { return At<Text>("Level/LevelStage")->text == shown; }, 30));
    Step();
    ExpectStripMarks(stage - 1);
  }
}

TEST_F(HudPlayTest, AHitLowersTheBarAndBreaksAHeart) {
  Play(1);
  WaitForTheRide();
  Step(120);  // the hearts shown by the respawn have hidden again
  auto* hearts = FindObjectOfType<HeartsUI>(true);
  ASSERT_TRUE(hearts);
  ASSERT_EQ(hearts->Heartbreaks().size(), 5u);
  EXPECT_EQ(At<Text>("Health/Bar/Value")->text, "100/100");
  hero->SetInvulnerable(false);
  hero->TakeDamage(25);
  ASSERT_EQ(hero->Health(), 75);
  Step(40);
  EXPECT_EQ(At<Text>("Health/Bar/Value")->text, "75/100");
  EXPECT_EQ(At<Slider>("Health/Bar")->value(), 75);
  EXPECT_EQ(hearts->VisibleHeartsCount(), 4);
  for (auto& h : hearts->Heartbreaks()) EXPECT_TRUE(h->gameObject().activeInHierarchy());
}

TEST_F(HudPlayTest, FlyingIntoTheKeyChestAddsAKeyToTheProfileAndTheSlots) {
  Play(2);  // floor 3 has two chests
  WaitForTheRide();
  Step(40);  // the chests are filled half a second after the stage starts
  auto* chests = services().FindService<IChests>();
  ASSERT_TRUE(chests);
  ASSERT_EQ(chests->ClosedChests().size(), 2u);
  WoodChest* keyChest = nullptr;
  for (IHeroChest* c : chests->ClosedChests())
    if (auto* w = dynamic_cast<WoodChest*>(&c->ChestComponent()); w && dynamic_cast<KeyChestItem*>(w->Item()))
      keyChest = w;
  ASSERT_TRUE(keyChest) << "one chest of the stage holds its key";
  EXPECT_EQ(Prefs::GetInt("KeysCount", 0), 0);
  hero->Teleport(keyChest->transform().position() + Vec3(0, 0.9f, 0));
  ASSERT_TRUE(StepUntil([&] { return keyChest->IsBroken(); }, 10)) << "the hero's attack test breaks the chest";
  EXPECT_EQ(Prefs::GetInt("KeysCount", 0), 1);
  EXPECT_EQ(Prefs::GetString("IsKeyDropped", ""), "True");
  EXPECT_EQ(chests->ClosedChests().size(), 1u);
  Step(40);  // the slot fills once the key's burst is over
  KeyUI* slot = At<KeyUI>("Health/Keys/Key0");
  EXPECT_EQ(slot->image->color, slot->keyColor);
  KeyUI* next = At<KeyUI>("Health/Keys/Key1");
  EXPECT_EQ(next->image->color, next->noKeyColor);
}

TEST_F(HudPlayTest, TheBossBarFallsAsTheBossIsHit) {
  Play(7);
  ASSERT_TRUE(Level()->Boss());
  auto* bar = At<BossUI>("Boss");
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->IsActive());
  EXPECT_EQ(bar->Boss(), Level()->Boss());
  Image* fill = bar->HealthbarImage.get();
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
  IHeroEnemy* boss = EnemyOn(Level()->Boss());
  ASSERT_TRUE(boss);
  const int start = boss->CurrentHealth();
  ASSERT_GT(start, 0);
  boss->TakeDamage(1);
  EXPECT_FLOAT_EQ(fill->fillAmount, static_cast<float>(start - 1) / static_cast<float>(start));
  boss->TakeDamage(start);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
}

}  // namespace
}  // namespace kf
