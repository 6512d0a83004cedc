// The HUD and the chests in the real first level, headless: a hit lowers the
// health bar and breaks hearts above the hero; flying into the chest that
// holds the stage's key adds the key to the profile ("KeysCount") and to the
// key slots; the boss bar falls as the boss is hit.
#include <gtest/gtest.h>

#include "GameTest.h"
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
#include "platform/storage/Prefs.h"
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

namespace kf {
namespace {

class HudPlayTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(engine->AddModule(std::make_unique<UiModule>()));
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    LoadingScreen::IsShown = true;
    Prefs::SetInt("gdpr_accepted", 1);
  }
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
  // The saved game stands at `stage` of level 1; the start scene forwards there, Play starts it.
  void Play(int stage) {
    StaticGameObserver::SaveProgress(1, stage);
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Start"));
    ASSERT_TRUE(StepUntil([&] { return Level() && MenuUI::Instance; }, 200));
    Step();
    MenuUI::Instance->Play();
    ASSERT_TRUE(StepUntil([&] { return Level()->CurrentStage() != nullptr; }, 20));
    hero = GameHandler::Singleton->Player()->GetComponent<Player>();
    ASSERT_TRUE(hero);
    ASSERT_TRUE(GameplayUI::Instance) << "the level scene holds the HUD";
    hud = &GameplayUI::Instance->gameObject();
  }
  void WaitForTheRide() {
    auto* start = Level()->CurrentStage()->gameObject().transform().Find("Elevators/Start")->gameObject()
                      .GetComponent<StartElevator>();
    ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 600));
  }
  template <class T>
  T* At(const std::string& path) {
    Transform* t = hud->transform().Find(path);
    EXPECT_TRUE(t) << path;
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }

  Player* hero = nullptr;
  GameObject* hud = nullptr;
};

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
