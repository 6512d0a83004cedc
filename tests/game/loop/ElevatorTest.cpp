// The elevators and the way arrow in a level built from the real templates.
#include <vector>

#include "LoopFixture.h"
#include "QuietServices.h"
#include "InputScenarios.h"
#include "services/IAnalytics.h"
#include "core/ArrowToElevator.h"
#include "core/LiftDoor.h"
#include "enemies/Enemy.h"
#include "core/StageArrowToElevator.h"
#include "ui/IHud.h"
#include "ui/MenuUI.h"
#include "ui/IHudCover.h"
#include "platform/input/Input.h"
#include "player/AnimationMaterial.h"
#include "player/DragToAim.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace kf::test {
namespace {

TEST_F(LoopTest, TheHeroRisesWalksOutAndIsReleased) {
  BuildLevel();
  int exits = 0;
  LoadStage(3);
  start->PlayerExitFromElevatorEvent.Add([&] { ++exits; });
  EXPECT_TRUE(hero->StateController().PlayerControll()) << "held from the load";
  EXPECT_LT(HeroPos().y, 0.5f) << "on the sunk car floor, under where he stands on the stage floor";
  // The car rises behind its closed doors; they open only once it is up (else he is seen
  // climbing out of the stage floor).
  int openWhileRising = 0;
  ASSERT_TRUE(StepUntil([&] {
    const char* t = start->LiftDoor()->lastTrigger();
    if (HeroPos().y < 0.9f && t && std::string(t) == "Open") ++openWhileRising;
    return exits > 0;
  }, 300));
  EXPECT_EQ(openWhileRising, 0);
  // The walk stops one frame short of its end, as every timed move of the flow does.
  EXPECT_NEAR(HeroPos().x, -7.5f, 0.1f);
  EXPECT_NEAR(HeroPos().y, 0.95f, 0.05f);
  EXPECT_FALSE(hero->StateController().PlayerControll()) << "stages 1-6 give the hero back";
  EXPECT_STREQ(start->LiftDoor()->lastTrigger(), "Close");
  engine->StepFrames(30);
  EXPECT_EQ(exits, 1);
}

TEST_F(LoopTest, TheEntryReportsTheLevelStartExceptOnTheOpeningStage) {
  BuildLevel();
  struct Reports final : QuietAnalytics {
    std::vector<LevelStartReport> starts;
    void ReportLevelStart(const LevelStartReport& r) override { starts.push_back(r); }
  } analytics;
  services().Override<IAnalytics>(&analytics);
  std::vector<LevelStartReport>& reports = analytics.starts;
  DifficultyRepository::Instance->SetCurrentDifficultyConfig(2);
  LoadStage(0);
  engine->StepFrames(3);
  EXPECT_TRUE(reports.empty()) << "the opening stage is never reported";
  level->UnloadStage(stage);
  engine->StepFrames(1);
  LoadStage(4);
  engine->StepFrames(3);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].level, 1);
  EXPECT_EQ(reports[0].stage, 4);
  EXPECT_EQ(reports[0].location, 1) << "from the template name \"Location 1\"";
  EXPECT_EQ(reports[0].config, 3) << "difficulty index + 1";
}

TEST_F(LoopTest, TheEntryDoesNotStartWhilePausedAndWaitsAtTheTopWhilePaused) {
  BuildLevel();
  Pause::SetPause();
  LoadStage(2);
  int exits = 0;
  start->PlayerExitFromElevatorEvent.Add([&] { ++exits; });
  engine->StepFrames(30);
  EXPECT_FALSE(start->started());
  EXPECT_LT(HeroPos().y, 0.5f);

  Pause::OffPause();
  // Rise to the top, then pause at once: the hero stays on the raised floor.
  ASSERT_TRUE(StepUntil([&] { return HeroPos().y > 0.9f; }, 200));
  Pause::SetPause();
  const Vec3 held = HeroPos();
  engine->StepFrames(120);
  EXPECT_EQ(exits, 0);
  EXPECT_NEAR(HeroPos().x, held.x, 1e-4f) << "no walk out while paused";
  Pause::OffPause();
  ASSERT_TRUE(StepUntil([&] { return exits > 0; }, 200));
  EXPECT_NEAR(HeroPos().x, -7.5f, 0.1f);
}

TEST_F(LoopTest, OnTheOpeningAndBossStagesTheHeroStaysHeld) {
  BuildLevel();
  for (int index : {0, 7}) {
    SCOPED_TRACE(index);
    int exits = 0;
    LoadStage(index);
    start->PlayerExitFromElevatorEvent.Add([&] { ++exits; });
    ASSERT_TRUE(StepUntil([&] { return exits > 0; }, 300));
    EXPECT_TRUE(hero->StateController().PlayerControll());
    level->UnloadStage(stage);
    engine->StepFrames(1);
  }
}

// The opening stage walks the hero out of the start car, across the floor and into the end car,
// all toward +x: on every frame he moves, his model faces the way he goes, not back over his
// shoulder (a model turned to (0, +90, 0) faces +x).
TEST_F(LoopTest, OnTheOpeningStageEveryScriptedWalkFacesTheWayItGoes) {
  BuildLevel();
  LoadStage(0);
  Transform* model = hero->animationMaterial ? hero->animationMaterial->PlayerSkin.get() : nullptr;
  ASSERT_TRUE(model) << "the hero's turning model";
  int moving = 0, backwards = 0;
  float x = HeroPos().x;
  for (int i = 0; i < 900 && !(end->started() && !end->animating()); ++i) {
    engine->StepFrames(1);
    const float now = HeroPos().x;
    if (now > x + 1e-3f) {
      ++moving;
      if (model->forward().x < 0.9f) ++backwards;
    }
    x = now;
  }
  EXPECT_TRUE(end->started()) << "the hero reached the end car";
  EXPECT_GT(moving, 60) << "walk out, walk across, walk in";
  EXPECT_EQ(backwards, 0) << "frames walking toward +x facing elsewhere";
}

TEST_F(LoopTest, AStandingHeroInTheZoneIsTakenInAndLiftedOut) {
  BuildLevel();
  LoadStage(2);
  ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 300));
  int exits = 0;
  Ref<EndElevator> endRef(end);
  end->PlayerExitFromStage.Add([&] { ++exits; });
  hero->PlayerTeleport(Vec3(8.2f, 0.95f, 0));
  ASSERT_TRUE(StepUntil([&] { return endRef && endRef->started(); }, 120))
      << "the hero standing in the zone starts the exit";
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(hero->IsInvulnerable);
  // The stage is already finished; the next one loads once the ride is over.
  ASSERT_TRUE(StepUntil([&] { return endRef && !endRef->animating(); }, 600));
  EXPECT_NEAR(HeroPos().x, 10.0f, 1e-3f);
  EXPECT_NEAR(HeroPos().y, 0.95f + 7.5f, 0.3f) << "lifted with the car";
  EXPECT_FALSE(hero->IsInvulnerable);
}

TEST_F(LoopTest, AHeroClingingToTheWallIsLoweredToTheFloorBeforeWalkingIn) {
  BuildLevel();
  LoadStage(2);
  ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 300));
  // Pressed against the wall at x = 12, two units up: no floor within 0.905.
  hero->PlayerTeleport(Vec3(11.55f, 2.6f, 0));
  hero->StateController().BeginControll();  // hold it there as if it clung
  ASSERT_TRUE(hero->StateController().GetContacts().Right) << "the fixture's wall touches the hero";
  hero->StateController().EndControll();
  ASSERT_TRUE(StepUntil([&] { return end->started(); }, 60));
  float lowest = HeroPos().y;
  bool walkedBeforeFloor = false;
  for (int i = 0; i < 120 && HeroPos().y > 0.96f; ++i) {
    const float x = HeroPos().x;
    engine->StepFrames(1);
    lowest = std::min(lowest, HeroPos().y);
    if (std::abs(HeroPos().x - x) > 1e-4f) walkedBeforeFloor = true;
  }
  EXPECT_NEAR(HeroPos().y, 0.905f, 0.06f) << "stops 0.905 above the floor";
  EXPECT_FALSE(walkedBeforeFloor);
}

TEST_F(LoopTest, WhileTheBossLivesTheZoneDoesNothing) {
  BuildLevel();
  LoadStage(7);
  ASSERT_TRUE(level->Boss());
  hero->PlayerTeleport(Vec3(9.5f, 0.95f, 0));
  engine->StepFrames(30);
  EXPECT_FALSE(end->HeroInZone());
  EXPECT_FALSE(end->started());
  EXPECT_FALSE(stage->stageCompleted());
  level->Boss()->GetComponent<Enemy>()->TakeDamage(5);
  hero->StateController().EndControll();
  hero->PlayerTeleport(Vec3(9.5f, 0.95f, 0));
  ASSERT_TRUE(StepUntil([&] { return end->started(); }, 60)) << "the boss's death opens the zone";
}

TEST(ArrowTest, SizeAndAlphaRunFromFaintAndSmallToFull) {
  struct Case {
    float distance, size, alpha;
  } cases[] = {{20, 80, 0.1f}, {10, 80, 0.1f}, {0, 300, 1.0f}, {2.5f, 225, 0.75f}};
  for (auto c : cases) {
    float size = 0, alpha = 0;
    StageArrowToElevator::SizeAndAlpha(c.distance, 10, 300, size, alpha);
    EXPECT_FLOAT_EQ(size, c.size) << c.distance;
    EXPECT_FLOAT_EQ(alpha, c.alpha) << c.distance;
  }
  float size = 0, alpha = 0;
  StageArrowToElevator::SizeAndAlpha(0, 0, 300, size, alpha);  // a hero that starts at the car
  EXPECT_FLOAT_EQ(size, 300);
  EXPECT_FLOAT_EQ(alpha, 1);
}

TEST_F(LoopTest, TheArrowPointsAtTheElevatorAndHidesWhenTheExitStarts) {
  BuildLevel(R"(,{"name":"Menu","template":"LevelMenu"})");
  ArrowToElevator* arrow = ArrowToElevator::Singleton;
  ASSERT_TRUE(arrow);
  const float full = arrow->StartSize.x;
  engine->StepFrames(1);  // the menu opens (and pauses); leave it as Play would
  Pause::OffPause();
  LoadStage(2);
  ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 300));
  engine->StepFrames(2);
  EXPECT_TRUE(arrow->shown());
  // Measured from the sunk floor at load (about 20 units): still small and faint after the walk out.
  auto* steer = stage->gameObject().transform().Find("Elevators/End/Arrow")->gameObject().GetComponent<StageArrowToElevator>();
  ASSERT_TRUE(steer);
  EXPECT_NEAR(steer->startDistance(), 20.04f, 0.05f);
  EXPECT_LT(arrow->alpha(), 0.15f);
  EXPECT_FLOAT_EQ(arrow->size().x, 80.0f);
  // The elevator is to the right: the arrow's right axis points along +x.
  EXPECT_NEAR(arrow->arrow->right().x, 1.0f, 0.05f);
  // Halfway there it has grown and brightened as the distance says.
  hero->PlayerTeleport(Vec3(0, 0.95f, 0));
  engine->StepFrames(1);
  const float f = 1.0f - glm::distance(HeroPos(), end->elevator->position()) / steer->startDistance();
  EXPECT_NEAR(arrow->alpha(), f, 0.02f);
  EXPECT_NEAR(arrow->size().x, std::max(80.0f, f * full), 3.0f);
  hero->PlayerTeleport(Vec3(9.0f, 0.95f, 0));
  ASSERT_TRUE(StepUntil([&] { return end->started(); }, 60));
  engine->StepFrames(1);
  EXPECT_FALSE(arrow->shown()) << "hidden once the hero starts the exit";
}

// The way arrow rides above the hero's head wherever the camera holds him on the screen: at a
// wall, in the middle of the floor, up at a ceiling. It never covers his head or his chest.
TEST_F(LoopTest, TheWayArrowStaysAboveTheHerosHead) {
  BuildLevel(R"(,{"name":"Menu","template":"LevelMenu"},
    {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera","fieldOfView":28}]},
    {"name":"CameraControll","components":[{"type":"CameraControll","GameCamera":"Main Camera"}]})");
  ArrowToElevator* arrow = ArrowToElevator::Singleton;
  Camera* cam = Camera::main();
  ASSERT_TRUE(arrow && cam);
  engine->StepFrames(1);
  Pause::OffPause();
  LoadStage(2);
  ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 300));
  RectTransform* rt = arrow->arrowSprite->rectTransform();
  const Vec3 places[] = {{-7.5f, 0.95f, 0}, {0, 0.95f, 0}, {6, 0.95f, 0}, {0, 7.5f, 0}};
  for (const Vec3& p : places) {
    hero->PlayerTeleport(p);
    engine->StepFrames(2);
    ASSERT_TRUE(arrow->shown());
    for (float up : {0.0f, 0.5f, 0.9f}) {  // chest, neck, the top of the head
      const glm::vec3 s = cam->WorldToScreenPoint(HeroPos() + Vec3(0, up, 0));
      EXPECT_FALSE(rt->ContainsScreenPoint(glm::vec2(s))) << "hero at " << p.x << "," << p.y << ", " << up << " up";
    }
    const glm::vec3 head = cam->WorldToScreenPoint(HeroPos() + Vec3(0, 0.95f, 0));
    const glm::vec2 centre = rt->screenCenter();
    if (p.y < 5) EXPECT_GT(centre.y, head.y) << "above him, at " << p.x << "," << p.y;
    else EXPECT_LT(centre.y, head.y) << "under him at the ceiling, where above is off the screen";
    EXPECT_NEAR(centre.x, head.x, 2.0f);
    glm::vec2 corners[4];
    rt->GetScreenCorners(corners);
    for (const glm::vec2& c : corners) {
      EXPECT_GE(c.y, -1.0f);
      EXPECT_LE(c.y, Canvas::ScreenSize().y + 1.0f);
    }
  }
}

// With the HUD up, its top row (the level title, the stage strip, the boss bar) is no place for
// the way arrow: on phones of both shapes, near the floor and up under the ceiling, the arrow
// lies wholly below what the HUD covers and still off the hero's body.
TEST_F(LoopTest, TheWayArrowKeepsBelowTheHudsTopRowOnPhonesOfBothShapes) {
  BuildLevel(R"(,{"name":"Menu","template":"LevelMenu"},{"name":"Hud","template":"Hud"},
    {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera","fieldOfView":28}]},
    {"name":"CameraControll","components":[{"type":"CameraControll","GameCamera":"Main Camera"}]})");
  ArrowToElevator* arrow = ArrowToElevator::Singleton;
  Camera* cam = Camera::main();
  ASSERT_TRUE(arrow && cam);
  IHudCover* cover = services().GetService<IHudCover>();
  ASSERT_TRUE(cover) << "the Hud offers what it covers";
  engine->StepFrames(1);
  Pause::OffPause();
  LoadStage(2);
  ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 300));
  if (IHud* hud = services().GetService<IHud>()) hud->SetVisible(true);
  RectTransform* rt = arrow->arrowSprite->rectTransform();
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
    Screen::SetSize(size.x, size.y);
    // Every height from the floor to the ceiling, at a wall and in the middle: somewhere
    // on the way up, above the head meets the top row before it meets the screen's edge.
    std::vector<Vec3> places;
    for (float x : {-7.5f, 0.0f})
      for (float y = 0.95f; y < 8.0f; y += 0.25f) places.push_back(Vec3(x, y, 0));
    for (const Vec3& p : places) {
      SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + ", hero at " + std::to_string(p.x) +
                   "," + std::to_string(p.y));
      hero->PlayerTeleport(p);
      engine->StepFrames(2);
      ASSERT_TRUE(arrow->shown());
      const float covered = cover->CoveredTopHeight();
      ASSERT_GT(covered, 0.0f) << "the HUD shows";
      glm::vec2 corners[4];
      rt->GetScreenCorners(corners);
      for (const glm::vec2& c : corners) {
        EXPECT_LE(c.y, size.y - covered + 1.0f) << "the arrow reaches into the HUD's top row";
        EXPECT_GE(c.y, -1.0f);
      }
      for (float up : {0.0f, 0.5f}) {
        const glm::vec3 s = cam->WorldToScreenPoint(HeroPos() + Vec3(0, up, 0));
        if (s.y < size.y - covered) {
          EXPECT_FALSE(rt->ContainsScreenPoint(glm::vec2(s))) << up << " up";
        }
      }
    }
  }
  Screen::SetSize(1280, 720);
}

// A drag is not taken while the start elevator holds the hero: the level menu's drag hint
// appears on the very frame control passes to the player, not before, and goes after a while.
TEST_F(LoopTest, TheDragHintAppearsTheMomentTheHeroIsReleased) {
  BuildLevel(R"(,{"name":"Menu","template":"LevelMenu"})");
  DragToAim* hint = DragToAim::Singleton;
  ASSERT_TRUE(hint && hint->uiObject) << "the level menu carries the hint";
  engine->StepFrames(1);
  Pause::OffPause();
  LoadStage(3);
  int heldFramesShown = 0;
  for (int i = 0; i < 600 && !start->heroReleased(); ++i) {
    ASSERT_TRUE(hero->StateController().PlayerControll());
    heldFramesShown += hint->uiObject->activeSelf();
    engine->StepFrames(1);
  }
  ASSERT_TRUE(start->heroReleased());
  EXPECT_EQ(heldFramesShown, 0) << "no hint while a drag would be dropped";
  EXPECT_TRUE(hint->uiObject->activeSelf()) << "shown as control begins";
  EXPECT_FALSE(hero->StateController().PlayerControll());
  engine->StepFrames(60 * 3 + 10);
  EXPECT_FALSE(hint->uiObject->activeSelf()) << "gone after its few seconds";
}

// The hint asks for a drag; once the player starts one it has done its work and goes at
// once, on the drag's first held frame, rather than lying over the bottom of the screen
// through the launch. It stays gone after its timer would have run out too.
TEST_F(LoopTest, TheDragHintGoesAsThePlayersFirstDragBegins) {
  BuildLevel(R"(,{"name":"Menu","template":"LevelMenu"})");
  DragToAim* hint = DragToAim::Singleton;
  ASSERT_TRUE(hint && hint->uiObject);
  engine->StepFrames(1);
  Pause::OffPause();
  LoadStage(3);
  ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 600));
  engine->StepFrames(2);
  ASSERT_TRUE(hint->uiObject->activeSelf());
  // Play took the menu away in the game; here it still lies over the screen and takes the press.
  ASSERT_TRUE(MenuUI::Instance);
  Transform* panel = MenuUI::Instance->transform().root()->Find("MenuPanel");
  ASSERT_TRUE(panel);
  panel->gameObject().SetActive(false);
  bool shownWhileHeld = true;
  DragAndRelease(*engine, glm::vec2(640, 360), glm::vec2(-150, -150), 4,
                 [&] { shownWhileHeld = hint->uiObject->activeSelf(); });
  EXPECT_FALSE(shownWhileHeld) << "still over the screen during the drag";
  EXPECT_FALSE(hint->uiObject->activeSelf());
  engine->StepFrames(60 * 3 + 10);
  EXPECT_FALSE(hint->uiObject->activeSelf());
  // The next stage's arrival shows it again and its timer still takes it away.
  hint->Show();
  hint->Hide(3);
  engine->StepFrames(60);
  EXPECT_TRUE(hint->uiObject->activeSelf());
  engine->StepFrames(60 * 2 + 10);
  EXPECT_FALSE(hint->uiObject->activeSelf());
}

}  // namespace
}  // namespace kf::test
