// The completion events end once the run has led on from them: ten finished
// stages (a level played to its boss, lost, and begun again) leave the game
// handler's event queue empty each time, instead of one inert event per stage.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "enemies/Enemy.h"

namespace kf::test {
namespace {

class CompletionEventsTest : public FlowTest {};

TEST_F(CompletionEventsTest, TenFinishedStagesLeaveTheEventQueueEmptyEachTime) {
  BuildLevel();
  Step();
  level->StartGame();
  const auto& queue = handler->EventHandler()->events();
  int finished = 0;
  auto finishStage = [&] {
    Stage* before = level->CurrentStage();
    const int index = level->CurrStageNumber();
    WalkToEnd();
    Step();
    ASSERT_EQ(level->CurrStageNumber(), index + 1);
    EXPECT_EQ(queue.size(), 1u) << "the completion waits in the queue until the run leads on";
    ASSERT_TRUE(StepUntil([&] { return level->CurrentStage() && level->CurrentStage() != before; }, 200));
    ++finished;
    EXPECT_TRUE(queue.empty()) << "after stage " << index << ", " << queue.size() << " events are still queued";
  };
  for (int i = 0; i < 7; ++i) finishStage();  // up to the boss stage
  ASSERT_EQ(level->CurrStageNumber(), 7);
  handler->PlayerDead();
  ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(services.failureClose); }, 200));
  services.failureClose();
  EXPECT_TRUE(queue.empty());
  ASSERT_EQ(level->CurrStageNumber(), 0);
  for (int i = 0; i < 3; ++i) finishStage();
  EXPECT_EQ(finished, 10);
  EXPECT_TRUE(queue.empty());
}

TEST_F(CompletionEventsTest, TheLastStageEndsItsEventAsTheLevelPasses) {
  Save(1, 7);
  BuildLevel();
  Step();
  level->StartGame();
  ASSERT_TRUE(level->Boss());
  WalkToEnd();
  level->Boss()->GetComponent<Enemy>()->TakeDamage(1);
  Step();
  ASSERT_EQ(Saved(), (GameFile{2, 0}));
  // The stand-in screen asks for the level's end at once; the queue empties before the scene goes.
  LogCapture log;
  Ref<GameHandler> h(handler);
  std::size_t lastSeen = 99;
  for (int i = 0; i < 10; ++i) {
    if (h) lastSeen = h->EventHandler()->events().size();
    Step();
  }
  EXPECT_TRUE(log.Contains("scene \"LVL$City$2\"")) << log.Errors();
  EXPECT_EQ(lastSeen, 0u);
}

}  // namespace
}  // namespace kf::test
