// A won level, played headless in the real scenes: the boss of level 1 dies,
// the exit ride leads into level 2, and its menu's map strikes the city boss
// off and scrolls to the next one.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "core/BaseLevel.h"
#include "narrative/IDialogues.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Pause.h"
#include "core/Stage.h"
#include "core/EndElevator.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/PlayerStateController.h"
#include "ui/BossProgressIcon.h"
#include "ui/LevelProgressUI.h"
#include "ui/MenuUI.h"

namespace kf {
namespace {

using Look = BossProgressIcon::Look;

// Plays a single run across two scenes: a save at level 1's boss stage is loaded, the boss is
// killed, and the end elevator leads into level 2, where the map plays its step. Every wait is a
// bounded StepUntil, so a stalled stage fails the test instead of hanging it. Level and the map
// are looked up through their singletons on each call, because the scene changes midway.
class LevelMapPlayTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Prefs::SetInt("gdpr_accepted", 1);
    ASSERT_TRUE(engine->scenes().LoadBuildList());
  }
  // Null while no handler exists, so a wait can poll it during a scene load.
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
  // An empty icon slot counts as Coming, which keeps list positions equal to slot positions.
  std::vector<Look> Looks() {
    std::vector<Look> out;
    for (auto& i : LevelProgressUI::Singleton->bossProgressIcons()) out.push_back(i ? i->look() : Look::Coming);
    return out;
  }
};

TEST_F(LevelMapPlayTest, WinningALevelStepsTheMapToTheNextBoss) {
  // Stages count from 0, so 7 is the last of level 1's eight floors, the boss stage.
  FileSystem::SaveFile(GameFile{1, 7});
  ASSERT_TRUE(engine->scenes().LoadSceneNow("LVL$City$1"));
  ASSERT_TRUE(engine->StepUntil([&] { return Level() && MenuUI::Instance && LoadingScreen::IsShown; }, 400));
  Step();
  ASSERT_TRUE(LevelProgressUI::Singleton);
  EXPECT_FALSE(LevelProgressUI::Singleton->stepping()) << "the first scene after launch shows the map as it is";
  EXPECT_EQ(Looks(), (std::vector<Look>{Look::Current, Look::Coming, Look::Coming}));
  EXPECT_EQ(LevelProgressUI::Singleton->bossProgressIcons()[0]->StageProgressText->text, "7/7");

  MenuUI::Instance->Play();
  ASSERT_TRUE(engine->StepUntil([&] { return Level()->CurrentStage(); }, 10));
  Stage* s = Level()->CurrentStage();
  GameObject* boss = Level()->Boss();
  ASSERT_TRUE(boss);
  GameObject* hero = GameHandler::Singleton->Player();
  ASSERT_TRUE(engine->StepUntil([&] { return !Pause::IsPause; }, 60));
  // The hero rides in, the boss dialogue plays, and the hero is handed control.
  auto* player = hero->GetComponent<Player>();
  ASSERT_TRUE(engine->StepUntil([&] { return Level()->CurrentDialogue(); }, 240));
  // PlayerControll() turns false once the hero is in control.
  ASSERT_TRUE(engine->StepUntil([&] { return !player->StateController().PlayerControll(); }, 1200));
  hero->transform().SetPosition(boss->transform().position() + Vec3(0, 0.95f, 0));
  ASSERT_TRUE(engine->StepUntil([&] { return s->IsBossDead(); }, 30));
  // The kill has to come first: the elevator does not finish the level while the boss lives.
  hero->transform().SetPosition(s->endElevator->position() + Vec3(0, 0.95f, 0));
  ASSERT_TRUE(test::ContinueStageComplete(*engine)) << "the level-complete screen leads on";
  ASSERT_TRUE(engine->StepUntil([&] { return engine->scenes().active().name() == "LVL$City$2"; }, 1200))
      << "the exit ride leads into the next level";
  // Stepping is a passing state, so the wait stops on its first frame, before the icon changes.
  ASSERT_TRUE(engine->StepUntil([&] { return LevelProgressUI::Singleton && LevelProgressUI::Singleton->stepping(); }, 400));

  EXPECT_EQ(Looks()[0], Look::Current) << "first the boss just beaten, as before the win";
  ASSERT_TRUE(engine->StepUntil([&] { return Looks()[0] == Look::Beaten; }, 60)) << "struck off after half a second";
  ASSERT_TRUE(engine->StepUntil([&] { return !LevelProgressUI::Singleton->stepping(); }, 240));
  // Four icons now, against three in level 1: the beaten boss stays in front of the current one.
  EXPECT_EQ(Looks(), (std::vector<Look>{Look::Beaten, Look::Current, Look::Coming, Look::Coming}));
  // One beaten boss puts the current icon at index 1, so the panel sits one icon width to the
  // left.
  EXPECT_FLOAT_EQ(LevelProgressUI::Singleton->LocationProgressPanel->anchoredPosition.x, -LevelProgressUI::LocationWidth());
}

}  // namespace
}  // namespace kf
