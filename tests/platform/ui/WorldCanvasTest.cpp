// World-space canvases through the real camera projection.
#include "platform/render/RenderFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace kf::test {
namespace {

TEST(WorldCanvasTest, HeartsAboveTheHeroFollowItThroughTheMainCamera) {
  ResetUiCaches();
  Canvas::SetWorldProjector(nullptr);  // the module installs the camera's
  {
    RenderEngine re(false, 1280, 720);
    ASSERT_TRUE(re.engine->AddModule(std::make_unique<UiModule>()));
    re.AddCamera({0, 0, -10});
    GameObject* hero = re.scene().CreateObject("Hero");
    GameObject* hearts = re.scene().CreateObject("Hearts", &hero->transform());
    hearts->transform().SetLocalPosition({0, 2, 0});
    auto* rt = hearts->AddComponent<RectTransform>();
    rt->sizeDelta = {100, 100};  // one world unit at 100 units per metre
    auto* canvas = hearts->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    GameObject* heart = re.scene().CreateObject("Heart", &hearts->transform());
    auto* hrt = heart->AddComponent<RectTransform>();
    hrt->anchorMin = {0, 0};
    hrt->anchorMax = {1, 1};
    hrt->sizeDelta = {0, 0};
    heart->AddComponent<Image>();
    re.engine->Step();

    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    glm::vec3 expected = cam->WorldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(hrt->screenCenter().x, expected.x, 0.01f);
    EXPECT_NEAR(hrt->screenCenter().y, expected.y, 0.01f);
    glm::vec2 c[4];
    hrt->GetScreenCorners(c);
    EXPECT_NEAR(c[2].x - c[0].x, cam->PixelsPerUnitAt(10), 0.5f);  // one unit wide at depth 10

    hero->transform().SetPosition({3, 0, 0});  // the hearts go with the hero
    EXPECT_NEAR(hrt->screenCenter().x, cam->WorldToScreenPoint({3, 2, 0}).x, 0.01f);
    hero->transform().SetPosition({0, 0, -20});  // behind the camera: not drawn
    EXPECT_FALSE(canvas->visible());
  }
  Canvas::SetWorldProjector(nullptr);
  ResetUiCaches();
}

}  // namespace
}  // namespace kf::test
