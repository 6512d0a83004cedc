// Difficulty index, its clamping and change event, the authored table, and the
// per-stage statistics record.
#include "TestEngine.h"
#include "core/DifficultyRepository.h"
#include "core/GameConfig.h"
#include "core/LevelDiffcultry.h"
#include "core/LevelFinishStats.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/services/SeededRandom.h"
#include "platform/storage/Prefs.h"

namespace kf {
namespace {

class DifficultyTest : public test::EngineTest {
 protected:
  DifficultyRepository* MakeRepository(int configs = 5, int def = 0, int up = 1, int down = 1) {
    GameObject* go = Create("Difficulty");
    auto* r = go->AddComponent<DifficultyRepository>();
    r->DifficultyConfigs.resize(static_cast<std::size_t>(configs));
    // Each entry gets its own AttackSpeed, 1 plus its index, so the value read back tells which
    // entry was chosen: 5.0 means index 4.
    for (int i = 0; i < configs; ++i) r->DifficultyConfigs[static_cast<std::size_t>(i)].AttackSpeed = 1.0f + i;
    r->_defaultDifficulty = def;
    r->_stepUpDifficulty = up;
    r->_stepDownDifficulty = down;
    return r;
  }
  void TearDown() override {
    // The engine is destroyed ahead of the base TearDown, so that the cleared Instance can be
    // checked here. The pointer is reset because its object is gone.
    world->engine.reset();  // destroys the repository and clears Instance
    engine = nullptr;
    EXPECT_EQ(DifficultyRepository::Instance, nullptr);
    test::EngineTest::TearDown();
  }
};

TEST_F(DifficultyTest, WritesAreClampedStoredAndAnnounced) {
  auto* r = MakeRepository(5);
  std::vector<int> announced;
  r->OnCurrentDifficultyChanged.Add([&](int v) { announced.push_back(v); });
  struct Case {
    int written, stored;
  };
  // With five entries the valid range is 0 to 4, so -3 becomes 0 and 99 becomes 4. The other
  // values are inside it and stay as written.
  for (Case c : {Case{-3, 0}, Case{99, 4}, Case{2, 2}, Case{4, 4}, Case{0, 0}}) {
    r->SetCurrentDifficultyConfig(c.written);
    // The fallback of -100 is not an expected result, so a missing key cannot pass as a stored
    // value.
    EXPECT_EQ(Prefs::GetInt("diffconf", -100), c.stored) << "wrote " << c.written;
    EXPECT_EQ(r->CurrentDifficultyConfig(), c.stored);
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), c.stored);
  }
  // One announcement for each write, carrying the stored index and not the one asked for.
  EXPECT_EQ(announced.size(), 5u);
  EXPECT_FALSE(prefs->dirty()) << "every change is flushed at once";
}

TEST_F(DifficultyTest, StepsMoveByTheAuthoredSizesAndStopAtTheEnds) {
  auto* r = MakeRepository(5, /*def=*/1, /*up=*/1, /*down=*/2);
  // Checked before the first read, so the 1 below is known to come from the default and not from
  // the store.
  EXPECT_FALSE(Prefs::HasKey("diffconf"));
  EXPECT_EQ(r->CurrentDifficultyConfig(), 1) << "default when nothing is stored";
  r->StepUpDifficulty();
  EXPECT_EQ(r->CurrentDifficultyConfig(), 2);
  // Takes the full authored step: 2 - 2 = 0. The next one would reach -2 and stops at 0.
  r->StepDownDifficulty();
  EXPECT_EQ(r->CurrentDifficultyConfig(), 0);
  r->StepDownDifficulty();
  EXPECT_EQ(r->CurrentDifficultyConfig(), 0);
  // Ten steps up from 0 would reach 10, but the last of the five entries is index 4.
  for (int i = 0; i < 10; ++i) r->StepUpDifficulty();
  EXPECT_EQ(r->CurrentDifficultyConfig(), 4);
  EXPECT_FLOAT_EQ(r->GetCurrentDifficultyConfig().AttackSpeed, 5.0f);
}

TEST_F(DifficultyTest, AStoredIndexBeyondTheListNeverReadsOutsideIt) {
  // A save from a build with a longer table, or a hand-edited store.
  Prefs::SetInt("diffconf", 12);
  // The repository is created after the value is stored and must not correct it, which the next
  // check shows.
  auto* r = MakeRepository(3);
  EXPECT_EQ(r->CurrentDifficultyConfig(), 12) << "read unclamped, as the HUD shows it";
  // Index 12 falls back to the last of three entries, index 2, whose speed is 1 + 2 = 3.
  EXPECT_FLOAT_EQ(r->GetCurrentDifficultyConfig().AttackSpeed, 3.0f);
  Prefs::SetInt("diffconf", -4);
  // A negative index falls back to the first entry, whose speed is 1.
  EXPECT_FLOAT_EQ(r->GetCurrentDifficultyConfig().AttackSpeed, 1.0f);
}

TEST_F(DifficultyTest, AnEmptyTableIsLoggedAndGivesNeutralValues) {
  // Opened before the repository exists, so an error logged while it comes up is caught too.
  LogCapture log;
  auto* r = MakeRepository(0);
  EXPECT_TRUE(log.Contains("no difficulty configurations", LogLevel::Error));
  r->SetCurrentDifficultyConfig(3);
  // With no entries the index has to settle at 0; clamping to a last index of Count - 1 would give
  // -1.
  EXPECT_EQ(r->CurrentDifficultyConfig(), 0);
  EXPECT_FLOAT_EQ(r->GetCurrentDifficultyConfig().AttackSpeed, DifficultyConfig{}.AttackSpeed);
}

TEST_F(DifficultyTest, TheFirstRepositorySurvivesSceneLoadsAndALaterOneDestroysItself) {
  GameObject* services = Create("Services");
  GameObject* a = Create("Difficulty");
  // Placed under a parent on purpose, so that the detaching can be seen below.
  a->transform().SetParent(&services->transform());
  auto* first = a->AddComponent<DifficultyRepository>();
  EXPECT_EQ(DifficultyRepository::Instance, first);
  EXPECT_EQ(first->transform().parent(), nullptr) << "detached from its parent";

  // The next level scene brings its own repository: it must go, the first stays.
  engine->scenes().ResetActive("Next");
  Ref<DifficultyRepository> kept(first);
  auto* second = MakeRepository();
  // Taken while the second object still exists. A Ref turns empty when its object is destroyed,
  // which a plain pointer could not show after the step.
  Ref<GameObject> secondObject(&second->gameObject());
  Step();
  ASSERT_TRUE(kept) << "kept across the scene change";
  EXPECT_EQ(DifficultyRepository::Instance, kept.get());
  EXPECT_FALSE(secondObject) << "a later repository destroys its own object";
}

TEST_F(DifficultyTest, TheAuthoredTableRunsEasiestFirst) {
  auto settings = AssetDatabase::Load<DifficultySettings>("DifficultySettings");
  ASSERT_TRUE(settings);
  const auto& c = settings->DifficultyConfigs;
  ASSERT_GE(c.size(), 5u);
  // Starts at 1 because each entry is compared with the one before it.
  for (std::size_t i = 1; i < c.size(); ++i) {
    // AttackSpeed is the seconds an enemy charges its shot: a harder step charges faster.
    EXPECT_LT(c[i].AttackSpeed, c[i - 1].AttackSpeed) << i;
    // The upper end of the delay has to fall with each step, while the radius in the next check
    // may also stay the same.
    EXPECT_LT(c[i].StartAttackDelay.y, c[i - 1].StartAttackDelay.y) << i;
    EXPECT_LE(c[i].AttackCancellationRadius, c[i - 1].AttackCancellationRadius) << i;
    // x and y are the two ends of a range, so x must not be above y; equal ends give a fixed
    // delay.
    EXPECT_LE(c[i].StartAttackDelay.x, c[i].StartAttackDelay.y) << i;
  }
  EXPECT_GE(settings->_defaultDifficulty, 0);
  EXPECT_LT(settings->_defaultDifficulty, static_cast<int>(c.size()));
  // A step of zero would leave the difficulty where it is, and a negative one would move it the
  // wrong way.
  EXPECT_GT(settings->_stepUpDifficulty, 0);
  EXPECT_GT(settings->_stepDownDifficulty, 0);

  // A repository authored in a template takes the table when it wakes.
  std::string error;
  auto t = Template::FromText(R"({"objects": [{"name": "Difficulty", "components": [
      {"type": "DifficultyRepository", "_settings": "DifficultySettings"}]}]})", "test.json", error);
  ASSERT_TRUE(t) << error;
  auto* r = Instantiate(*t)->GetComponent<DifficultyRepository>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Count(), static_cast<int>(c.size()));
  // Nothing has been stored in this test, so the index is the default that came with the settings.
  EXPECT_EQ(r->CurrentDifficultyConfig(), settings->_defaultDifficulty);

  auto config = GameConfig::Default();
  ASSERT_TRUE(config);
  EXPECT_GT(config->HealthAfterContinueStage, 0);
  EXPECT_GT(config->HealthAfterSkipStage, 0);
  EXPECT_GT(config->GetBoosterForAdsCD, 0);
}

TEST(LevelFinishStatsTest, ClearingKeepsAllThreeBoosterNames) {
  LevelFinishStats s;
  // All kinds have a key from the start, so reading one with at() does not throw before its first
  // use.
  for (BoosterName n : kAllBoosterNames) {
    EXPECT_EQ(s.BoosterUsage().count(n), 1u);
    EXPECT_EQ(s.BoosterPurchase().count(n), 1u);
  }
  s.AddBoosterUsage(BoosterName::Shield);
  s.AddBoosterUsage(BoosterName::Shield);
  s.AddBoosterPurchase(BoosterName::Hammer);
  // Removes a key to show that clearing puts missing kinds back and does not merely zero the ones
  // that are left.
  s.BoosterUsage().erase(BoosterName::MedKit);
  s.AddReachedCheckpoint(3);
  s.AddReachedCheckpoint(1);
  s.AddReachedCheckpoint(3);
  // Checkpoints keep the order in which they were first reached and a repeat is dropped: 3, 1, 3
  // gives 3, 1.
  EXPECT_EQ(s.ReachedCheckpoints(), (std::vector<int>{3, 1}));
  s.SetEnemiesKilled(7);
  EXPECT_EQ(s.BoosterUsage().at(BoosterName::Shield), 2);

  s.ClearStats();
  // The sizes are asserted first because at() throws for a missing key.
  ASSERT_EQ(s.BoosterUsage().size(), 3u);
  ASSERT_EQ(s.BoosterPurchase().size(), 3u);
  for (BoosterName n : kAllBoosterNames) {
    EXPECT_EQ(s.BoosterUsage().at(n), 0) << BoosterNameText(n);
    EXPECT_EQ(s.BoosterPurchase().at(n), 0) << BoosterNameText(n);
  }
  EXPECT_TRUE(s.ReachedCheckpoints().empty());
  EXPECT_EQ(s.EnemiesKilled(), 0);
}

TEST(LevelDiffcultryTest, StartTimesStayInsideTheRange) {
  LevelDiffcultry d;
  // The fixed seed makes the 200 draws the same on each run, so a failure can be repeated.
  SeededRandom random(3);
  EXPECT_FLOAT_EQ(d.Min, 1.3f);
  EXPECT_FLOAT_EQ(d.Max, 3.2f);
  for (int i = 0; i < 200; ++i) {
    const float t = d.GetRandomTimeToStart(random);
    // Both ends of the range count as inside it.
    EXPECT_GE(t, d.Min);
    EXPECT_LE(t, d.Max);
  }
}

}  // namespace
}  // namespace kf
