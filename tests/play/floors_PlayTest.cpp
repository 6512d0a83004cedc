// A new player's first move on a fight floor: from where the start elevator
// leaves the hero, a drag up and to the right takes him up onto the first
// ledge ahead or over it. A ledge at head height, or one right in front of the
// start, kills that flight against its underside or its face and drops him back
// onto the floor he started from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "GameTest.h"
#include "InputScenarios.h"
#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Stage.h"
#include "core/StartElevator.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyControll.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"
#include "player/Player.h"
#include "player/PlayerPhysics.h"
#include "player/PlayerStateController.h"
#include "ui/MenuUI.h"

namespace kf {
namespace {

struct Floor {
  const char* location;
  const char* scene;
  int level, stage;
};

struct Drag {
  float degrees;  // above the horizontal, to the right
  float length;   // pixels at the 1080-line reference height the aim is measured against
};

void PrintTo(const Floor& f, std::ostream* os) { *os << f.location; }
void PrintTo(const Drag& d, std::ostream* os) { *os << d.degrees << " degrees, " << d.length << " px"; }

// A ledge's extent along x and its top, from the stage's generated geometry.
struct Ledge {
  float left, right, top;
};

class FloorsPlayTest : public test::GameTest, public ::testing::WithParamInterface<std::tuple<Floor, Drag>> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    Prefs::SetInt("gdpr_accepted", 1);
  }
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
  Player* Hero() { return GameHandler::Singleton->Player()->GetComponent<Player>(); }
  // The saved floor, played from the menu's Play until the start elevator hands the hero over;
  // the enemies hold their fire, so only the geometry decides the flight.
  void Enter(const Floor& f) {
    FileSystem::SaveFile(GameFile{f.level, f.stage});
    ASSERT_TRUE(engine->scenes().LoadSceneNow(f.scene));
    ASSERT_TRUE(StepUntil([&] { return Level() && MenuUI::Instance && LoadingScreen::IsShown; }, 400));
    Step();
    MenuUI::Instance->Play();
    ASSERT_TRUE(StepUntil([&] { return Level()->CurrentStage(); }, 10));
    ASSERT_EQ(Level()->CurrentStage()->gameObject().name, std::string(f.location) + "(Clone)");
    auto* start = Level()->CurrentStage()->startElevator->gameObject().GetComponent<StartElevator>();
    // The boss floor hands the hero over once the ride is done (its dialogue's place), the others at the ride's end.
    ASSERT_TRUE(StepUntil(
        [&] { return start->started() && !start->entryRunning() && !Hero()->StateController().PlayerControll(); }, 600));
    if (auto* list = services().FindService<EnemyControll>())
      for (Enemy* e : list->GetArray()) e->StopAttack();
    Step(10);
  }
  // The platform whose left edge is the nearest ahead of x.
  std::optional<Ledge> FirstLedgeAhead(float x) {
    std::optional<Ledge> best;
    for (auto& ref : Level()->CurrentStage()->Floor) {
      if (!ref || ref->name.rfind("Platform", 0) != 0) continue;
      const Vec3 p = ref->transform().position(), s = ref->transform().lossyScale();
      const Ledge l{p.x - s.x / 2, p.x + s.x / 2, p.y + s.y / 2};
      if (l.left > x && (!best || l.left < best->left)) best = l;
    }
    return best;
  }
};

TEST_P(FloorsPlayTest, ADragUpAndRightFromTheStartClearsTheFirstLedge) {
  const auto [floor, drag] = GetParam();
  Enter(floor);
  Player* hero = Hero();
  const Vec3 from = hero->transform().position();
  const auto ledge = FirstLedgeAhead(from.x);
  ASSERT_TRUE(ledge) << "a ledge ahead of the start";

  const float pixels = drag.length * static_cast<float>(Screen::height()) / 1080.0f;
  const float a = glm::radians(drag.degrees);
  test::DragAndRelease(*engine, glm::vec2(760, 300), glm::vec2(std::cos(a), std::sin(a)) * pixels, 5);

  // Until he stands again after leaving the ground.
  float highest = from.y;
  bool airborne = false;
  int frames = 0;
  for (; frames < 900; ++frames) {
    Step();
    const bool down = hero->PlayerPhysics().GetContacts().Down;
    highest = std::max(highest, hero->transform().position().y);
    if (!down) airborne = true;
    else if (airborne) break;
  }
  const Vec3 at = hero->transform().position();
  ASSERT_TRUE(airborne) << "he took off";
  ASSERT_LT(frames, 900) << "and landed";
  SCOPED_TRACE("from x " + std::to_string(from.x) + ", landed at (" + std::to_string(at.x) + ", " +
               std::to_string(at.y) + "), highest " + std::to_string(highest) + "; the ledge spans x " +
               std::to_string(ledge->left) + " to " + std::to_string(ledge->right) + ", its top at " +
               std::to_string(ledge->top));
  EXPECT_GT(highest, ledge->top + 0.9f) << "he rose above the ledge";
  EXPECT_TRUE(at.y > ledge->top + 0.5f || at.x > ledge->right) << "he landed on it, higher, or beyond it";
}

auto Name(const ::testing::TestParamInfo<std::tuple<Floor, Drag>>& info) {
  std::string n = std::get<0>(info.param).location;
  n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
  return n + "_" + std::to_string(static_cast<int>(std::get<1>(info.param).degrees)) + "deg";
}

// The re-authored fight floors, each where a level plays it (not as its opening stage), with a
// full drag at 45 degrees and a medium one at 55: the drags a player makes toward a ledge up
// ahead. Their first ledges begin five units ahead of the start.
const Floor kFloors[] = {
    {"Location 2", "LVL$City$1", 1, 1},
    {"Location 4", "LVL$City$1", 1, 3},
    {"Location 7", "LVL$Industrial$3", 3, 5},
    {"Location 8", "LVL$Industrial$6", 6, 1},
};
INSTANTIATE_TEST_SUITE_P(ReauthoredFloors, FloorsPlayTest,
                         ::testing::Combine(::testing::ValuesIn(kFloors),
                                            ::testing::Values(Drag{45, 380}, Drag{55, 150})),
                         Name);

// Other fight floors begin their first ledge four units ahead, as close as the
// open start allows: a steeper drag lands on it.
const Floor kCloserLedges[] = {
    {"Location 3", "LVL$City$1", 1, 2},
    {"Location 5", "LVL$Industrial$3", 3, 3},
    {"Location 6", "LVL$Industrial$3", 3, 1},
};
INSTANTIATE_TEST_SUITE_P(CloserLedges, FloorsPlayTest,
                         ::testing::Combine(::testing::ValuesIn(kCloserLedges), ::testing::Values(Drag{55, 150})),
                         Name);

}  // namespace
}  // namespace kf
