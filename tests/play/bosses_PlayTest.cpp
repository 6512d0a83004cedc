// Each boss level's last floor, headless: the boss that stands there is the
// level's own boss, drawn as one next to the guards of that floor.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "GameTest.h"
#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Stage.h"
#include "enemies/Enemy.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/render/Material.h"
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

// A boss in a colour close to one its guards wear (the Japan master once wore
// nearly the flying soldiers' violet) reads at phone size as one more of them,
// whatever its height. Every boss's suit stays well apart, in plain RGB, from
// every colour on any enemy's body, on whatever floor the repeat level puts it.
// Trim too small to read as a colour at phone size (a visor, a gun's accent,
// a laser's glow) does not count.
class BossLookTest : public test::GameTest {};

TEST_F(BossLookTest, EveryBossSuitReadsApartFromEveryEnemysBody) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(KF_SOURCE_ASSETS_DIR) / "templates";
  auto bodies = [&](const char* folder) {
    std::vector<std::pair<std::string, Material*>> out;  // (template, body material)
    for (const auto& e : fs::directory_iterator(root / folder)) {
      if (e.path().extension() != ".json") continue;
      const std::string name = e.path().stem().string();
      auto t = AssetDatabase::Load<Template>(name);
      if (!t) continue;
      GameObject* go = Instantiate(*t);
      for (SkinnedMeshRenderer* r : go->GetComponentsInChildren<SkinnedMeshRenderer>(true))
        for (auto& m : r->materials)
          if (m) out.emplace_back(name, m.get());
    }
    return out;
  };
  const auto bosses = bodies("bosses");
  const auto enemies = bodies("enemies");
  ASSERT_FALSE(enemies.empty());
  int suits = 0;
  for (const auto& [boss, suit] : bosses) {
    if (suit->assetName().rfind("BossSuit", 0) != 0) continue;
    ++suits;
    for (const auto& [enemy, m] : enemies) {
      const std::string& n = m->assetName();
      if (n == "EnemyVisor" || n == "GunAccent" || n == "GunMetal" || n == "LaserBolt") continue;
      const float apart = glm::length(glm::vec3(suit->color) - glm::vec3(m->color));
      EXPECT_GE(apart, 0.3f) << boss << "'s " << suit->assetName() << " is close to " << enemy << "'s "
                             << m->assetName();
    }
  }
  EXPECT_EQ(suits, 3) << "each of the three bosses wears its own suit";
}

INSTANTIATE_TEST_SUITE_P(Levels, BossesPlayTest,
                         ::testing::Values(BossFloor{"LVL$City$1", 1, "BossCity", "BossSuitCity"},
                                           BossFloor{"LVL$Industrial$3", 3, "BossIndustrial", "BossSuitIndustrial"},
                                           BossFloor{"LVL$Japan$4", 4, "BossJapan", "BossSuitJapan"}));

}  // namespace
}  // namespace kf
