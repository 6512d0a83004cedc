// The skin catalogue: where the offer sequence offers skins, where the progress
// bar starts, and the stored unlock state across runs of the application.
#include "SkinsFixture.h"
#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"

namespace kf::test {
namespace {

class SkinCatalogueTest : public SkinsTest {
 protected:
  // Rows only for level 1 (stages 2 and 5) and one for level 4; SkinStage1 = 3, SkinStage2 = 6.
  // Level 5 has three rows, so the bar's start must be the nearest offer below.
  void SetUp() override {
    SkinsTest::SetUp();
    for (const char* n : {"Hero", "A", "B", "C", "D", "E", "F", "Wpn"}) Author(n, std::string(n) == "Hero" || std::string(n) == "Wpn");
    ASSERT_TRUE(MakeRepository({"Hero", "Wpn"}, {{1, 2, "A"}, {1, 5, "B"}, {4, 3, "C"}, {5, 2, "D"}, {5, 4, "E"},
                                                 {5, 6, "F"}}));
  }
  std::string OfferedAt(int level, int stage) const {
    Skin* s = repository->GetSkinForOpen(level, stage);
    return s ? s->Name : "-";
  }
  std::string Next(int level, int stage, int& skinStage) const {
    Skin* s = repository->GetNextSkinForOpen(level, stage, skinStage);
    return s ? s->Name : "-";
  }
};

struct LevelStageCase {
  int level;
  int stage;
  std::string offered;  // GetSkinForOpen
  int prev;             // GetPrevSkinStage
  std::string next;     // GetNextSkinForOpen
  int nextStage;        // and the stage it reports
};

class OfferSequence : public SkinCatalogueTest, public ::testing::WithParamInterface<LevelStageCase> {};

TEST_P(OfferSequence, FollowsTheRowsOfTheLevelOrTheTwoFallbackStages) {
  const LevelStageCase& c = GetParam();
  EXPECT_EQ(OfferedAt(c.level, c.stage), c.offered);
  EXPECT_EQ(repository->GetPrevSkinStage(c.level, c.stage), c.prev);
  int skinStage = -1;
  EXPECT_EQ(Next(c.level, c.stage, skinStage), c.next);
  EXPECT_EQ(skinStage, c.nextStage);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, OfferSequence,
    ::testing::Values(
        // Level 2 has no rows: the first skin of the sequence neither unlocked nor skipped, at stages 3 and 6.
        LevelStageCase{2, 0, "-", 0, "A", 3}, LevelStageCase{2, 2, "-", 0, "A", 3}, LevelStageCase{2, 3, "A", 0, "A", 3},
        LevelStageCase{2, 4, "-", 3, "A", 6}, LevelStageCase{2, 6, "A", 3, "A", 6}, LevelStageCase{2, 7, "-", 0, "A", 3},
        // Level 1 has its own rows: only they offer, and the next offer walks on through later levels' rows.
        LevelStageCase{1, 2, "A", 0, "A", 2}, LevelStageCase{1, 3, "-", 2, "B", 5}, LevelStageCase{1, 5, "B", 2, "B", 5},
        LevelStageCase{1, 6, "-", 5, "A", 6},
        // Three rows in a level: the bar starts at the nearest offer below.
        LevelStageCase{5, 3, "-", 2, "E", 4}, LevelStageCase{5, 5, "-", 4, "F", 6}, LevelStageCase{5, 6, "F", 4, "F", 6}));

TEST_F(SkinCatalogueTest, UnlockedAndSkippedSkinsAreNotOffered) {
  Find("B")->Available = true;
  int skinStage = 0;
  EXPECT_EQ(Next(1, 3, skinStage), "C") << "past an unlocked skin, even to a row of a later level";
  EXPECT_EQ(skinStage, 5);
  Find("A")->Skipped = true;
  EXPECT_EQ(OfferedAt(1, 2), "-") << "a skipped row is not offered at its own level and stage";
  EXPECT_EQ(OfferedAt(2, 3), "C") << "nor first in the sequence";
  for (const char* n : {"C", "D", "E", "F"}) Find(n)->Skipped = true;
  EXPECT_EQ(OfferedAt(2, 6), "-") << "every skin of the sequence unlocked or skipped";
  EXPECT_EQ(Next(2, 4, skinStage), "-");
}

TEST_F(SkinCatalogueTest, AnUnlockIsStoredAtOnceAndComesBackOnTheNextLaunch) {
  Skin* a = Find("A");
  a->Available = true;
  repository->AddOrUpdateSkinData(*a);
  Find("B")->Skipped = true;
  Find("B")->CurrentViewCount = 2;
  repository->AddOrUpdateSkinData(*Find("B"));
  // Written and flushed at once: a forced stop now loses nothing.
  EXPECT_EQ(Prefs::GetString("skinsdata"),
            R"({"Skins":[{"Name":"A","Available":true,"Skipped":false,"AdsViewCount":0},)"
            R"({"Name":"B","Available":false,"Skipped":true,"AdsViewCount":2}]})");
  EXPECT_FALSE(prefs->dirty());

  NextRun();
  for (const char* n : {"Hero", "A", "B", "Wpn"}) Author(n);
  ASSERT_TRUE(MakeRepository({"Hero", "Wpn"}, {{1, 2, "A"}}));
  EXPECT_TRUE(Find("A")->Available);
  EXPECT_FALSE(Find("A")->Skipped);
  EXPECT_TRUE(Find("B")->Skipped);
  EXPECT_EQ(Find("B")->CurrentViewCount, 2);
  EXPECT_FALSE(Find("Hero")->Available) << "no record: the authored value";
}

TEST_F(SkinCatalogueTest, ARecordOfAnUnknownSkinIsKeptAndIgnored) {
  NextRun();
  Prefs::SetString("skinsdata", R"({"Skins":[{"Name":"Retired","Available":true,"Skipped":false,"AdsViewCount":3}]})");
  Author("A");
  ASSERT_TRUE(MakeRepository({}, {}));
  EXPECT_FALSE(Find("A")->Available);
  Find("A")->Available = true;
  repository->AddOrUpdateSkinData(*Find("A"));
  EXPECT_EQ(Prefs::GetString("skinsdata"),
            R"({"Skins":[{"Name":"Retired","Available":true,"Skipped":false,"AdsViewCount":3},)"
            R"({"Name":"A","Available":true,"Skipped":false,"AdsViewCount":0}]})");
}

TEST_F(SkinCatalogueTest, AnUnreadableRecordIsKeptAsideAndTheSkinsStartAsAuthored) {
  NextRun();
  Prefs::SetString("skinsdata", R"({"Skins":[{"Name":"A","Available":tru)");
  Author("A");
  Author("W1", true);
  LogCapture log;
  ASSERT_TRUE(MakeRepository({"W1"}, {}));
  EXPECT_TRUE(log.Contains("skinsdata", LogLevel::Error));
  EXPECT_FALSE(Find("A")->Available);
  EXPECT_TRUE(Find("W1")->Available);
  repository->SaveSkinData();
  EXPECT_EQ(Prefs::GetString("skinsdataUnreadable"), R"({"Skins":[{"Name":"A","Available":tru)")
      << "the next save does not erase what the text held";
}

}  // namespace
}  // namespace kf::test
