// Each boss level's last floor, headless: the boss that stands there is the
// level's own boss, drawn as one next to the guards of that floor.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GameTest.h"
#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Stage.h"
#include "enemies/Enemy.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "ui/MenuUI.h"

namespace kf {
namespace {

struct BossFloor {
  const char* scene;
  int level;
  const char* boss;
  const char* suit;
};

void PrintTo(const BossFloor& f, std::ostream* os) { *os << f.boss; }

class BossesPlayTest : public test::GameTest, public ::testing::WithParamInterface<BossFloor> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    Prefs::SetInt("gdpr_accepted", 1);
  }
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
};

// At phone size a boss drawn barely bigger than its guards, in their helmet and
// vest, reads as one more guard: the boss must stand a third again as tall
// as every other enemy on its floor, the big tank included, and wear its own suit.
TEST_P(BossesPlayTest, TheBossOnTheLastFloorIsTheLevelsOwnAndStandsOutFromItsGuards) {
  const BossFloor f = GetParam();
  FileSystem::SaveFile(GameFile{f.level, 7});
  ASSERT_TRUE(engine->scenes().LoadSceneNow(f.scene));
  ASSERT_TRUE(engine->StepUntil([&] { return Level() && MenuUI::Instance && LoadingScreen::IsShown; }, 400));
  Step();
  MenuUI::Instance->Play();
  ASSERT_TRUE(engine->StepUntil([&] { return Level()->CurrentStage(); }, 10));
  // Past the talk: the talking boss has faded and only the fighting one stands.
  Step(600);
  GameObject* boss = Level()->Boss();
  ASSERT_TRUE(boss);
  ASSERT_TRUE(boss->activeInHierarchy());
  EXPECT_EQ(boss->name, std::string(f.boss) + "(Clone)");

  const float bossHeight = boss->transform().lossyScale().y;
  int guards = 0;
  for (Enemy* e : Level()->CurrentStage()->gameObject().GetComponentsInChildren<Enemy>()) {
    if (&e->gameObject() == boss) continue;
    ++guards;
    EXPECT_GE(bossHeight, 1.35f * e->transform().lossyScale().y) << e->gameObject().name;
  }
  EXPECT_GT(guards, 0) << "the boss floor has guards to compare the boss with";

  // The body is drawn with the boss's own suit.
  auto bodies = boss->GetComponentsInChildren<SkinnedMeshRenderer>();
  ASSERT_EQ(bodies.size(), 1u);
  ASSERT_TRUE(bodies[0]->sharedMesh);
  EXPECT_EQ(bodies[0]->sharedMesh->assetName(), std::string("Enemy_") + f.boss);
  bool suit = false;
  for (auto& m : bodies[0]->materials) suit = suit || (m && m->assetName() == f.suit);
  EXPECT_TRUE(suit) << f.suit;
}

INSTANTIATE_TEST_SUITE_P(Levels, BossesPlayTest,
                         ::testing::Values(BossFloor{"LVL$City$1", 1, "BossCity", "BossSuitCity"},
                                           BossFloor{"LVL$Industrial$3", 3, "BossIndustrial", "BossSuitIndustrial"},
                                           BossFloor{"LVL$Japan$4", 4, "BossJapan", "BossSuitJapan"}));

}  // namespace
}  // namespace kf
