// The level menu: the first launch's reduced menu, menu and play modes, and the
// developer difficulty panel.
#include "LoopFixture.h"
#include "core/ChangeDifficulty.h"
#include "platform/anim/Animator.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "ui/MenuUI.h"
#include "ui/WindowChange.h"

namespace kf::test {
namespace {

// Runs the level menu inside a built level and checks it through its public state: which objects
// are active, whether the game is paused, and which stage is current. A test first stores any
// preference it depends on, then calls Build, then steps frames before looking at the menu. Stored
// preferences decide between the first launch and later ones, so setting them after Build would be
// too late.
class MenuTest : public LoopTest {
 protected:
  // Returns void because ASSERT_TRUE can only be used in a function that returns nothing.
  void Build() {
    BuildLevel(R"(,{"name":"Menu","template":"LevelMenu"})");
    menu = MenuUI::Instance;
    ASSERT_TRUE(menu);
  }
  // An empty list or a null entry gives false for either argument, so a menu that lost its objects
  // cannot pass by having nothing to check.
  bool AllFirstLaunchObjects(bool active) {
    for (auto& go : menu->DisableOnFirstLaunchGOs)
      if (!go || go->activeSelf() != active) return false;
    return !menu->DisableOnFirstLaunchGOs.empty();
  }
  MenuUI* menu = nullptr;
};

TEST_F(MenuTest, TheFirstLaunchShowsOnlyPlayAndTheNextMenuShowsEverything) {
  ASSERT_FALSE(Prefs::HasKey("IsFirstLaunch"));
  Build();
  engine->StepFrames(1);
  EXPECT_TRUE(AllFirstLaunchObjects(false));
  // The flag is already stored as "False" while the reduced menu is still showing; the hidden
  // objects return only at the next OpenMenu.
  EXPECT_EQ(Prefs::GetString("IsFirstLaunch"), "False");
  EXPECT_FALSE(prefs->dirty()) << "saved at once";
  EXPECT_TRUE(menu->inMenu());
  EXPECT_TRUE(Pause::IsPause);

  menu->Play();
  EXPECT_FALSE(Pause::IsPause);
  EXPECT_FALSE(menu->MenuPanel->activeSelf());
  ASSERT_TRUE(level->CurrentStage()) << "the first Play starts the level";
  // Kept so the second Play can be compared by pointer: a reloaded stage would be a different
  // object.
  Stage* first = level->CurrentStage();

  menu->OpenMenu();
  EXPECT_TRUE(Pause::IsPause);
  EXPECT_TRUE(AllFirstLaunchObjects(true)) << "no longer the first launch";
  menu->Play();
  EXPECT_EQ(level->CurrentStage(), first) << "a later Play only resumes";
}

// The menu stands over the floor about to be played, not over an empty scene; the floor waits
// (the hero held in the start elevator, nothing reported) until Play.
TEST_F(MenuTest, TheStageToBePlayedStandsBehindTheMenuAndWaitsForPlay) {
  Build();
  engine->StepFrames(30);
  ASSERT_TRUE(menu->inMenu());
  Stage* behind = level->CurrentStage();
  ASSERT_TRUE(behind) << "loaded behind the menu";
  auto* start = behind->gameObject().transform().Find("Elevators/Start")->gameObject().GetComponent<StartElevator>();
  ASSERT_TRUE(start);
  EXPECT_FALSE(start->started()) << "the ride waits for Play";
  EXPECT_TRUE(hero->StateController().PlayerControll());
  menu->Play();
  EXPECT_EQ(level->CurrentStage(), behind) << "Play plays the floor that stood behind the menu";
  ASSERT_TRUE(StepUntil([&] { return start->started(); }, 5));
}

TEST_F(MenuTest, ALaterLaunchShowsTheWholeMenuAtOnce) {
  Prefs::SetString("IsFirstLaunch", "False");
  Build();
  engine->StepFrames(1);
  EXPECT_TRUE(AllFirstLaunchObjects(true));
  EXPECT_TRUE(menu->inMenu());
}

// Goes through the buttons' Press rather than Play and OpenMenu, so their wiring is covered too.
TEST_F(MenuTest, ThePauseAndPlayButtonsSwitchModes) {
  Prefs::SetString("IsFirstLaunch", "False");
  Build();
  engine->StepFrames(1);
  menu->_playButton->Press();
  EXPECT_FALSE(menu->inMenu());
  EXPECT_TRUE(menu->_playModeObjects->activeSelf());
  engine->StepFrames(1);
  menu->_openMenuButton->Press();
  EXPECT_TRUE(menu->inMenu());
  EXPECT_FALSE(menu->_playModeObjects->activeSelf());
}

TEST_F(MenuTest, TheDifficultyPanelCountsFromOneAndIgnoresText) {
  Build();
  engine->StepFrames(1);
  auto* dev = FindObjectOfType<ChangeDifficulty>(true);
  ASSERT_TRUE(dev);
  menu->Play();  // it lives with the play-mode controls
  EXPECT_FALSE(dev->gameObject().activeSelf()) << "a developer panel: hidden without --dev";
  auto* repo = DifficultyRepository::Instance;
  // Starts away from index 0, so the first case has to change something.
  repo->SetCurrentDifficultyConfig(3);
  // The cases share state and their order matters: rejected text must leave the index set by the
  // case before it. "2x" keeps 2 from " 3 ", where reading only its leading digit would give 1.
  // Numbers out of range are clamped, so "-5" gives 0.
  struct Case {
    const char* typed;
    int index;
  } cases[] = {{"1", 0}, {"abc", 0}, {" 3 ", 2}, {"2x", 2}, {"", 2}, {"99", repo->Count() - 1}, {"-5", 0}};
  for (auto& c : cases) {
    dev->difficultyInputField->SetText(c.typed);
    dev->OnSetPressed();
    EXPECT_EQ(repo->CurrentDifficultyConfig(), c.index) << "typed \"" << c.typed << "\"";
  }
}

TEST_F(MenuTest, AScreenResizeIsAnnounced) {
  Build();
  engine->StepFrames(2);
  ASSERT_TRUE(WindowChange::Instance);
  int resized = 0;
  WindowChange::Instance->OnWindowResized.Add([&] { ++resized; });
  engine->StepFrames(3);
  EXPECT_EQ(resized, 0);
  Screen::SetSize(2400, 1080);  // a wider phone
  engine->StepFrames(2);
  // Two frames at the new size but one call: the change is announced, not the size on each frame.
  EXPECT_EQ(resized, 1);
  // The screen size is static, so it would otherwise carry over into later tests.
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace kf::test
