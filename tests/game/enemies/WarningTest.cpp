// The screen-edge warnings: a marker for each attacking enemy out of view, on
// any side, pointing at it from just inside the edge; none for the others.
#include <cmath>

#include "EnemyFixture.h"
#include "GameScenarios.h"
#include "enemies/WarningAttackEnemyUI.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace kf::test {
namespace {

const char* kCycle = R"("StartAttackDelay":5,"speedAttack":5)";

class WarningTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    GameObject* cam = Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition(Vec3(0, 1, -20));
    cam->AddComponent<Camera>()->fieldOfView = 40;
    hero = SpawnFakeHero(Vec3(0, 0.9f, 0));
    auto t = AssetDatabase::Load<Template>("EnemyWarnings");
    ASSERT_TRUE(t);
    GameObject* go = Instantiate(*t);
    ASSERT_TRUE(go);
    ui = go->GetComponent<WarningAttackEnemyUI>();
    ASSERT_TRUE(ui);
  }
  Enemy* At(const Vec3& p) { return Spawn("E", ArmedEnemyJson("E", kCycle), p); }
  // One enemy out of view on the right, attacking: one marker shows.
  void AttackFromTheRight() {
    Enemy* right = At(Vec3(60, 0, 0));
    ASSERT_TRUE(right);
    Step();
    right->StartAttack();
    Step();
    ASSERT_EQ(ui->icons().size(), 1u);
  }
  // Where a marker's arrow points from the screen centre (its up axis, on screen).
  static glm::vec2 Pointing(GameObject& marker) {
    const glm::vec3 up = marker.transform().localRotation() * glm::vec3(0, 1, 0);
    return glm::normalize(glm::vec2(up.x, up.y));
  }

  FakeHero* hero = nullptr;
  WarningAttackEnemyUI* ui = nullptr;
};

TEST_F(WarningTest, OnlyAttackingEnemiesOutOfViewGetAMarkerThatPointsAtThem) {
  Enemy* seen = At(Vec3(2, 0, 0));
  Enemy* right = At(Vec3(60, 0, 0));
  Enemy* left = At(Vec3(-60, 0, 0));
  Enemy* idle = At(Vec3(0, 40, 0));
  ASSERT_TRUE(seen && right && left && idle);
  Step();
  EXPECT_TRUE(ui->icons().empty()) << "no cycle runs yet";
  for (Enemy* e : {seen, right, left}) e->StartAttack();
  Step();
  ASSERT_EQ(ui->icons().size(), 2u) << "the one in view and the idle one get none";
  GameObject& toRight = *ui->icons()[0];
  GameObject& toLeft = *ui->icons()[1];
  EXPECT_GT(Pointing(toRight).x, 0.99f);
  EXPECT_LT(Pointing(toLeft).x, -0.99f) << "off the left edge counts as off screen too";
  // The arrow sits just inside the edge: 0.1 of the way in from the centre-to-edge run.
  auto* arrow = toRight.transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
  const float halfWidth = std::floor(toRight.GetComponent<RectTransform>()->parentRect()->size().x / 2);
  EXPECT_GT(arrow->anchoredPosition.y, 0.7f * halfWidth);
  EXPECT_LT(arrow->anchoredPosition.y, halfWidth);

  right->StopAttack();
  Step(2);
  ASSERT_EQ(ui->icons().size(), 1u) << "a marker no enemy needs goes";
  EXPECT_LT(Pointing(*ui->icons()[0]).x, -0.99f);
}

TEST_F(WarningTest, AMarkerNearACornerStaysInsideBothEdges) {
  // Up and to the right at about 27 degrees: the ray from the centre leaves through the side
  // first, just short of the top.
  Enemy* e = At(Vec3(60, 0.9f + 60 * std::tan(glm::radians(27.5f)), 0));
  ASSERT_TRUE(e);
  Step();
  e->StartAttack();
  Step();
  ASSERT_EQ(ui->icons().size(), 1u);
  GameObject& m = *ui->icons()[0];
  const glm::vec2 dir = Pointing(m);
  const float along = m.transform().GetChild(0)->gameObject().GetComponent<RectTransform>()->anchoredPosition.y;
  const glm::vec2 half = glm::floor(m.GetComponent<RectTransform>()->parentRect()->size() / 2.0f);
  const glm::vec2 at = dir * along;
  EXPECT_LT(at.x, half.x * 0.95f) << "inside the side edge";
  EXPECT_LT(at.y, half.y) << "inside the top edge";
}

TEST_F(WarningTest, SwitchedOffAfterADelayTheMarkersGo) {
  ASSERT_NO_FATAL_FAILURE(AttackFromTheRight());
  ui->ActiveWithDelay(false, 0.5f);
  Step(20);
  EXPECT_EQ(ui->icons().size(), 1u) << "not before the delay";
  Step(20);
  EXPECT_FALSE(ui->Active());
  EXPECT_TRUE(ui->icons().empty());
  Step(5);
  EXPECT_TRUE(ui->icons().empty()) << "none while off";
}

// Under the pause menu, or a screen over the stage (the failure panel, the stage-complete
// screen), the arrows stood over its buttons and pointed through it: they wait until play
// goes on.
TEST_F(WarningTest, NoMarkerShowsWhileTheStageIsCovered) {
  FakeLevelRun run;
  services().Override<ILevelRun>(&run);
  ASSERT_NO_FATAL_FAILURE(AttackFromTheRight());
  struct Cover {
    const char* what;
    bool paused, covered;
  };
  for (const Cover& c : {Cover{"paused", true, false}, Cover{"a screen over the stage", false, true}}) {
    SCOPED_TRACE(c.what);
    run.paused = c.paused;
    run.covered = c.covered;
    Step();
    EXPECT_TRUE(ui->icons().empty());
    Step(3);
    EXPECT_TRUE(ui->icons().empty()) << "none come back while covered";
    run.paused = run.covered = false;
    Step();
    ASSERT_EQ(ui->icons().size(), 1u) << "back once play goes on";
    EXPECT_GT(Pointing(*ui->icons()[0]).x, 0.99f);
  }
}

}  // namespace
}  // namespace kf::test
