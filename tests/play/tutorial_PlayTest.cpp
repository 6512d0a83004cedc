// The first-time tutorial in the real first level, headless, driven by input:
// the hero breaks the tutorial chest open, the player taps the hammer button,
// the hero breaks the tutorial wall; the stored flag then says the tutorial is
// done. A returning player finds the chest empty and the wall gone; a hammer
// that joins the inventory in the middle advances the tutorial; the running
// hammer does not wear off while the tutorial is due.
#include <gtest/gtest.h>

#include "LevelSceneTest.h"
#include "InputScenarios.h"
#include "core/BaseLevel.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Stage.h"
#include "core/StartElevator.h"
#include "core/StaticGameObserver.h"
#include "economy/BoosterBtnUI.h"
#include "economy/BoostersUI.h"
#include "economy/IBooster.h"
#include "economy/IInventory.h"
#include "economy/Pickups.h"
#include "economy/StageChestController.h"
#include "economy/WoodChest.h"
#include "enemies/BreakableWall.h"
#include "narrative/FTUE.h"
#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "player/Player.h"
#include "ui/MenuUI.h"

namespace kf {

namespace {

using Step_ = FTUE::Step;

class TutorialPlayTest : public test::LevelSceneTest {
 protected:
  // Level 1's first fight stage (floor 2), played from the start scene.
  void PlayStageOne() {
    ASSERT_NO_FATAL_FAILURE(PlayFromMenu(1));
    Transform& stage = Level()->CurrentStage()->gameObject().transform();
    ASSERT_NO_FATAL_FAILURE(WaitForTheRide());
    hero = Hero();
    ASSERT_TRUE(hero && hero->Inventory());
    ftue = stage.Find("Tutorial")->gameObject().GetComponent<FTUE>();
    chest = stage.Find("Chests/TutorialChest")->gameObject().GetComponent<WoodChest>();
    wall = stage.Find("Breakables/TutorialWall")->gameObject().GetComponent<BreakableWall>();
    ASSERT_TRUE(ftue && chest && wall);
    // Let the stage's chest filling (a moment after the stage starts) run.
    Step(30);
  }
  bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
  bool BarFingerShown() { return BoostersUI::Instance && Shown(BoostersUI::Instance->_fingerFtue); }
  // The hero put down on the floor a target stands on, left of it; a flat drag to the right
  // flies him into it.
  void FlyInto(const Vec3& target, float from = 2.5f) {
    hero->PlayerTeleport(Vec3(target.x - from, target.y + 1.0f, 0));
    Step(20);
    test::DragAndRelease(*engine, glm::vec2(640, 360), glm::vec2(260, -20), 8);
  }
  void Tap(Button* b) {
    ASSERT_TRUE(b && b->gameObject().activeInHierarchy()) << (b ? b->gameObject().name : "no button");
    const glm::vec2 at = RectTransform::Of(b->gameObject())->screenCenter();
    test::PointerDown(at);
    Step();
    test::PointerUp(at);
    Step();
  }
  Button* HammerButton() { return BoostersUI::Instance->HammerBtn()->Button.get(); }
  std::shared_ptr<IBooster> RunningHammer() {
    for (int i = 0; i < hero->Inventory()->BoosterCount(); ++i)
      if (auto b = hero->Inventory()->BoosterAt(i); b->Kind() == BoosterName::Hammer && b->IsActivated()) return b;
    return nullptr;
  }
  // The hammer the chest released, taken by the hero.
  void TakeTheChestsHammer() {
    if (!StepUntil([&] { return hero->Inventory()->Count(BoosterName::Hammer) > 0; }, 60))
      for (HammerPickup* p : FindObjectsOfType<HammerPickup>()) hero->PlayerTeleport(p->transform().position());
    ASSERT_TRUE(StepUntil([&] { return hero->Inventory()->Count(BoosterName::Hammer) > 0; }, 120));
    ASSERT_TRUE(StepUntil([&] { return HammerButton()->gameObject().activeInHierarchy(); }, 120));
  }

  Player* hero = nullptr;
  FTUE* ftue = nullptr;
  WoodChest* chest = nullptr;
  BreakableWall* wall = nullptr;
};

TEST_F(TutorialPlayTest, ANewPlayerBreaksTheChestTapsTheHammerAndBreaksTheWall) {
  PlayStageOne();
  EXPECT_EQ(ftue->CurrentStep(), Step_::Chest);
  EXPECT_TRUE(Shown(ftue->_fingerOnChest));
  EXPECT_FALSE(Shown(ftue->_fingerOnWall));
  EXPECT_FALSE(BarFingerShown());
  EXPECT_TRUE(chest->HoldsBooster(BoosterName::Hammer)) << "the drop table left the tutorial's hammer in place";
  EXPECT_TRUE(hero->PauseBoosterUpdate);

  // 1. The hero flies into the chest.
  FlyInto(chest->transform().position(), 1.3f);
  ASSERT_TRUE(StepUntil([&] { return chest->IsOpened(); }, 240)) << "the hero broke the chest open";
  EXPECT_EQ(ftue->CurrentStep(), Step_::Hammer);
  EXPECT_FALSE(Shown(ftue->_fingerOnChest));
  Step();
  if (!HammerButton()->gameObject().activeInHierarchy()) {
    EXPECT_FALSE(BarFingerShown()) << "no finger on a button that is not there yet";
  }
  TakeTheChestsHammer();
  Step();
  EXPECT_TRUE(BarFingerShown()) << "the finger moves to the hammer button";

  // 2. The player taps the hammer button.
  Tap(HammerButton());
  ASSERT_TRUE(RunningHammer());
  EXPECT_EQ(ftue->CurrentStep(), Step_::Wall);
  EXPECT_FALSE(BarFingerShown());
  EXPECT_TRUE(Shown(ftue->_fingerOnWall));
  EXPECT_EQ(Prefs::GetString("NeedFTUE", "missing"), "missing") << "nothing is stored before the end";

  // 3. The hero flies into the wall.
  Step(60);
  FlyInto(wall->GetCenter() - Vec3(0, 1.5f, 0), 2.5f);
  ASSERT_TRUE(StepUntil([&] { return wall->IsBroken(); }, 300)) << "the hero broke the tutorial wall";
  EXPECT_EQ(ftue->CurrentStep(), Step_::Completed);
  EXPECT_FALSE(Shown(ftue->_fingerOnWall));
  EXPECT_FALSE(hero->PauseBoosterUpdate) << "the boosters count down again";
  EXPECT_EQ(Prefs::GetString("NeedFTUE"), "False");
  EXPECT_FALSE(prefs->dirty()) << "stored and flushed at once";
}

TEST_F(TutorialPlayTest, TheRunningHammerDoesNotWearOffWhileTheTutorialIsDue) {
  PlayStageOne();
  FlyInto(chest->transform().position(), 1.3f);
  ASSERT_TRUE(StepUntil([&] { return chest->IsOpened(); }, 240));
  TakeTheChestsHammer();
  Tap(HammerButton());
  auto hammer = RunningHammer();
  ASSERT_TRUE(hammer);
  // Well past the hammer's own duration in game time.
  const int frames = static_cast<int>(hammer->Duration() * 60.0f) + 120;
  Step(frames);
  EXPECT_TRUE(hammer->IsActivated());
  EXPECT_FLOAT_EQ(hammer->CurrentDuration(), 0.0f);
  EXPECT_TRUE(hero->CanBreakWalls);

  // Broken by any means (here the wall's own break, as a developer's key does it): the tutorial
  // ends and the hammer starts to wear off.
  wall->BreakWallTest();
  EXPECT_EQ(ftue->CurrentStep(), Step_::Completed);
  Step(30);
  EXPECT_GT(hammer->CurrentDuration(), 0.0f);
}

TEST_F(TutorialPlayTest, AHammerThatJoinsTheInventoryBeforeTheChestAdvancesTheTutorialToo) {
  PlayStageOne();
  ASSERT_EQ(hero->Inventory()->Count(BoosterName::Hammer), 0) << "a new player starts with an empty inventory";
  // A hammer pickup on the floor (as another chest or the store would give one), taken before the chest.
  auto t = AssetDatabase::Load<Template>("HammerPickup");
  ASSERT_TRUE(t);
  Instantiate(*t, hero->transform().position(), Quat(1, 0, 0, 0), &Level()->CurrentStage()->gameObject().transform());
  ASSERT_TRUE(StepUntil([&] { return hero->Inventory()->Count(BoosterName::Hammer) == 1; }, 60));
  ASSERT_TRUE(StepUntil([&] { return HammerButton()->gameObject().activeInHierarchy(); }, 120));
  EXPECT_EQ(ftue->CurrentStep(), Step_::Chest);
  Tap(HammerButton());
  ASSERT_TRUE(RunningHammer());
  EXPECT_EQ(ftue->CurrentStep(), Step_::Wall);
  EXPECT_FALSE(Shown(ftue->_fingerOnChest)) << "one finger at a time";
  EXPECT_TRUE(Shown(ftue->_fingerOnWall));
  EXPECT_FALSE(BarFingerShown());
}

// What the stored flag makes of the tutorial stage and of the stored inventory at the level's start.
TEST_F(TutorialPlayTest, TheStoredFlagDecidesTheChestTheWallAndTheInventory) {
  struct Case {
    const char* what;
    const char* stored;  // null: no value
    bool due;
  };
  const Case cases[] = {
      {"a new player", nullptr, true},
      {"a player who left the tutorial half way", "True", true},
      {"a flag written in another case", "false", false},
      {"a returning player", "False", false},
      {"a garbled flag reads as due", "yes?", true},
  };
  const std::string inventory =
      R"({"Boosters":[{"Data":{"Duration":10,"BoosterName":0,"ChildType":"HammerData"},"ChildType":"HammerBooster"}]})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    if (c.stored) Prefs::SetString("NeedFTUE", c.stored);
    Prefs::SetString("Inventory", inventory);
    Prefs::SetString(StageChestController::HammerPickedUpKey, "True");
    LogCapture log;
    PlayStageOne();
    if (HasFatalFailure()) return;
    EXPECT_EQ(ftue->CurrentStep(), c.due ? Step_::Chest : Step_::Off);
    EXPECT_EQ(chest->HoldsBooster(BoosterName::Hammer), c.due);
    EXPECT_EQ(chest->HasItem(), c.due) << "a returning player's tutorial chest opens empty";
    EXPECT_EQ(wall->IsBroken(), !c.due) << "a returning player's tutorial wall is gone";
    EXPECT_EQ(Shown(ftue->_fingerOnChest), c.due);
    EXPECT_FALSE(Shown(ftue->_fingerOnWall));
    EXPECT_EQ(hero->PauseBoosterUpdate, c.due);
    EXPECT_EQ(hero->Inventory()->Count(BoosterName::Hammer), c.due ? 0 : 1)
        << "while the tutorial is due the stored inventory is cleared on load";
    EXPECT_EQ(Prefs::GetString(StageChestController::HammerPickedUpKey) == "True", !c.due);
    EXPECT_EQ(log.Contains("neither True nor False", LogLevel::Error), std::string(c.stored ? c.stored : "") == "yes?");
    // Nothing is written by reading it.
    EXPECT_EQ(Prefs::GetString("NeedFTUE", "missing"), c.stored ? c.stored : "missing");
  }
}

}  // namespace

}  // namespace kf
