// The demo scene of the render assets loads cleanly and draws in few calls.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/engine/SceneManager.h"

namespace kf::test {
namespace {

// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper: the
// failure is recorded and the calling test carries on.
void LoadDemo(RenderEngine& re) {
  re.engine->scenes().SetBuildList({{"RenderDemo", "scenes/RenderDemo.json"}});
  ASSERT_TRUE(re.engine->scenes().LoadSceneNow("RenderDemo"));
}

TEST(DemoScene, LoadsWithoutErrorsAndDrawsInFewCalls) {
  // Built before the engine, so errors logged during engine start and scene loading count as well
  // as those from the 30 frames.
  LogCapture log;
  RenderEngine re(false, 1280, 720);
  LoadDemo(re);
  re.engine->StepFrames(30);
  EXPECT_EQ(log.Errors(), "");
  const RenderStats& s = re.render->stats();
  EXPECT_EQ(s.cameras, 1);
  EXPECT_GT(s.renderers, 50);
  EXPECT_GT(s.particles, 20) << "the sparks and the dust are alive";
  EXPECT_LE(s.drawCalls, 60);
  // The hero's parts follow its bones.
  auto* hero = re.scene().Find("Hero")->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->BoneOfPart(0), nullptr);
  EXPECT_EQ(hero->BoneOfPart(0)->gameObject().name, "Hips");
}

// The null backend must count what the OpenGL one draws, or headless numbers lie.
TEST(DemoScene, NullBackendCountsWhatOpenGlDraws) {
  RenderStats counted[2];
  // Pass 0 asks for the null backend and pass 1 for OpenGL. Each pass has its own engine, so the
  // stats are copied into the array before that engine is destroyed.
  for (int gpu = 0; gpu < 2; ++gpu) {
    RenderEngine re(gpu == 1, 1280, 720);
    ASSERT_TRUE(re.ok);
    // Without this check a pass that fell back to the null backend would compare null counts with
    // null counts and prove nothing.
    ASSERT_EQ(re.render->gpu(), gpu == 1);
    LoadDemo(re);
    re.engine->StepFrames(10);
    counted[gpu] = re.render->stats();
  }
  EXPECT_EQ(counted[0].drawCalls, counted[1].drawCalls);
  EXPECT_EQ(counted[0].instances, counted[1].instances);
  EXPECT_EQ(counted[0].triangles, counted[1].triangles);
}

TEST(DemoScene, RendersToAnImage) {
  RenderEngine re(true, 1280, 720);
  ASSERT_TRUE(re.ok);
  LoadDemo(re);
  re.engine->StepFrames(30);
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(re.render->ReadLastFrame(px, w, h));
  EXPECT_EQ(w, 1280);
  // With the variable unset, the test checks only that the frame reads back and is 1280 wide; no
  // file is written.
  if (const char* out = std::getenv("KF_RENDER_OUT")) re.render->SaveScreenshot(out);
}

}  // namespace
}  // namespace kf::test
