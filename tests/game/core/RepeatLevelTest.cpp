/*
 * Checks how the repeat scene takes its stage set and boss from stored indices and replaces both
 * when a level is finished. The fixture publishes three sets of eight stages under the keys that
 * the scene text refers to, so they must exist before the scene is built. Tests force a choice by
 * writing the preferences before BuildRepeat and observe later choices by reading them back.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "core/LevelParams.h"
#include "core/LevelRepeat.h"
#include "platform/services/SeededRandom.h"
#include "platform/storage/Prefs.h"

namespace kf {
namespace {

class RepeatLevelTest : public test::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // Set n starts at location n + 1 and wraps after nine, so the first stage tells the sets
    // apart: Set2 begins with 1 + (2 + 0) % 9 = 3.
    for (int set = 0; set < 3; ++set) {
      auto p = std::make_shared<LevelParams>();
      for (int i = 0; i < 8; ++i)
        p->Stages.push_back(AssetDatabase::Load<Template>("Location " + std::to_string(1 + (set + i) % 9)));
      p->StageColorScheme = AssetDatabase::Load<StageColorScheme>("TestScheme");
      p->FogColor = {0.1f * set, 0, 0, 1};
      AssetDatabase::Put("config", "Set" + std::to_string(set), p);
    }
  }
  void BuildRepeat() {
    BuildScene("LVL_REP", R"({"type":"LevelRepeat","player":"Player","levelStages":["Set0","Set1","Set2"],
                              "bosses":["BossA","BossB"]})");
    repeat = dynamic_cast<LevelRepeat*>(level);
    ASSERT_TRUE(repeat);
  }
  LevelRepeat* repeat = nullptr;
};

TEST_F(RepeatLevelTest, FirstStartDrawsAnySetAndBossButTheLast) {
  for (int i = 0; i < 20; ++i) {
    Prefs::DeleteAll();
    BuildRepeat();
    // Of three sets, index 2 is held back, which leaves 0 or 1; of two bosses only index 0 is
    // left.
    EXPECT_LT(Prefs::GetInt("StageLevelIdx", -1), 2);
    EXPECT_GE(Prefs::GetInt("StageLevelIdx", -1), 0);
    EXPECT_EQ(Prefs::GetInt("BossIdx", -1), 0);
    engine->scenes().ResetActive();
  }
}

TEST_F(RepeatLevelTest, NeverPlaysTheSameSetOrBossTwiceInARowAndKeepsCountingLevels) {
  Save(4, 0);
  BuildRepeat();
  // Seeded after the scene is built, so the later draws repeat between runs whatever was drawn
  // while building.
  root().random().Seed(11);
  for (int round = 0; round < 30; ++round) {
    const int set = Prefs::GetInt("StageLevelIdx");
    const int boss = Prefs::GetInt("BossIdx");
    const std::string bossName = boss == 0 ? "BossA" : "BossB";
    repeat->StartGame();
    EXPECT_EQ(repeat->GetNumLevel(), 4 + round);
    // Index 7 is the last of the eight stages, so finishing it completes the level.
    repeat->SetCurrStageNumber(7);
    repeat->StageFinish(false);
    EXPECT_NE(Prefs::GetInt("StageLevelIdx"), set) << round;
    EXPECT_NE(Prefs::GetInt("BossIdx"), boss) << round;
    EXPECT_EQ(Prefs::GetInt("PrevStageLevelIdx"), set);
    EXPECT_EQ(BaseLevel::GetPrevLevelBosses().back(), bossName);
    EXPECT_LE(BaseLevel::GetPrevLevelBosses().size(), 3u);
    EXPECT_EQ(Saved(), (GameFile{5 + round, 0}));
    repeat->UnloadStage(repeat->CurrentStage());
    Step();
  }
}

TEST_F(RepeatLevelTest, StagesComeFromTheStoredSet) {
  Prefs::SetInt("StageLevelIdx", 2);
  Prefs::SetInt("BossIdx", 1);
  BuildRepeat();
  ASSERT_EQ(repeat->GetStages().size(), 8u);
  EXPECT_EQ(repeat->GetStages()[0]->assetName(), "Location 3");
  EXPECT_EQ(repeat->bossPrefab()->assetName(), "BossB");
}

TEST_F(RepeatLevelTest, AStoredIndexOutsideTheDataFallsBackToTheFirst) {
  // One index lies past the end and the other below zero, so both sides of the range are covered.
  Prefs::SetInt("StageLevelIdx", 17);
  Prefs::SetInt("BossIdx", -3);
  BuildRepeat();
  EXPECT_EQ(repeat->GetStages()[0]->assetName(), "Location 1");
  EXPECT_EQ(repeat->bossPrefab()->assetName(), "BossA");
}

}  // namespace
}  // namespace kf
