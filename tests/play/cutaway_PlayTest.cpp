// The shipped floor and hero as a level shows them: the camera follows the hero
// as in play, and the floor's geometry opens only where it hides him.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "core/ILevelRun.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Transform.h"
#include "player/CameraControll.h"
#include "player/Player.h"

namespace kf {
namespace {

struct HeroAt {
  const char* where;
  Vec3 position;
  std::vector<std::string> cut;
};

class CutawayOnAFloor : public test::GameTest, public ::testing::WithParamInterface<HeroAt> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RenderSettings::ResetDefaults();
    auto r = std::make_unique<RenderModule>();
    render = r.get();
    ASSERT_TRUE(engine->AddModule(std::move(r)));
    // Stage 1 of a level, nine units high, as the level run reports it: the
    // hero places the camera after every frame.
    run.stage = 1;
    run.height = glm::vec2(0, 9);
    services().Override<ILevelRun>(&run);
    GameObject* cam = Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->fieldOfView = 28;  // as the level scenes author it
    Create("CameraControll")->AddComponent<CameraControll>();
    // Floor 3: a platform from x -6 to 0, its underside three units over the floor.
    auto t = AssetDatabase::Load<Template>("Location 3");
    ASSERT_TRUE(t);
    ASSERT_TRUE(Instantiate(*t));
  }
  void TearDown() override {
    RenderSettings::ResetDefaults();
    GameTest::TearDown();
  }
  RenderModule* render = nullptr;
  test::FakeLevelRun run;
};

TEST_P(CutawayOnAFloor, OnlyWhatHidesTheHeroOpens) {
  const HeroAt& c = GetParam();
  Player* hero = test::SpawnHero(c.position);
  ASSERT_TRUE(hero);
  Step();
  hero->PlayerTeleport(c.position);
  Step(2);  // the hero places the camera in his LateUpdate; the next frame draws from there
  EXPECT_NEAR(hero->transform().position().x, c.position.x, 0.05f);
  ASSERT_TRUE(Camera::main());
  const Vec3 cam = Camera::main()->transform().position();
  EXPECT_NEAR(cam.x, c.position.x, 0.05f) << "the camera follows the hero";
  EXPECT_NEAR(cam.y, 4.5f, 0.05f) << "held at the middle of the nine-unit floor";
  EXPECT_EQ(render->cutAwayObjects(), c.cut) << c.where;
}

INSTANTIATE_TEST_SUITE_P(
    Floor3, CutawayOnAFloor,
    ::testing::Values(
        // Flying along the platform's underside: its near face hid his head and chest.
        HeroAt{"grazing the platform's underside", {-3.4f, 2.08f, 0}, {"Platform_0"}},
        HeroAt{"standing on the floor under the platform", {-3, 0.9f, 0}, {}},
        HeroAt{"standing on the platform", {-3, 4.9f, 0}, {}},
        HeroAt{"in the open", {-11, 0.9f, 0}, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace kf
