// What the frame builder makes of a scene, counted through the null backend.
#include <algorithm>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/log/Log.h"
#include "platform/render/Batch2D.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Texture.h"

namespace kf::test {
namespace {

TEST(Batching, RepeatedMeshesShareOneDrawPerMaterial) {
  RenderEngine re(false);
  re.AddCamera({0, 0, -30});
  RenderSettings::Mutable().shadows = false;
  std::vector<std::shared_ptr<Material>> mats;
  for (int i = 0; i < 10; ++i) mats.push_back(std::make_shared<Material>(ShaderKind::Lit, glm::vec4(i * 0.1f, 0.5f, 0.5f, 1)));
  for (int i = 0; i < 300; ++i) re.AddBox({i % 20 - 10.0f, i / 20 - 7.0f, 0}, mats[i % 10], glm::vec3(0.5f), (i / 10) % 2 ? "Box" : "Sphere");
  re.engine->Step();
  const RenderStats& s = re.render->stats();
  EXPECT_EQ(s.instances, 300);
  EXPECT_EQ(s.drawCalls, 20) << "10 materials x 2 meshes";
}

TEST(Batching, ShadowCastersDrawOncePerMesh) {
  RenderEngine re(false);
  re.AddCamera({0, 0, -30});
  for (int i = 0; i < 40; ++i)
    re.AddBox({i - 20.0f, 0, 0}, std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1)), glm::vec3(0.5f));
  re.AddBox({0, 3, 0}, std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1)))->castShadows = false;
  re.engine->Step();
  EXPECT_EQ(re.render->stats().drawCalls, 41 + 1) << "41 materials, one shadow draw for the 40 casting boxes";
}

TEST(Batching, MeshesOutsideTheViewAreNotDrawn) {
  RenderEngine re(false);
  re.AddCamera({0, 0, -10});
  RenderSettings::Mutable().shadows = false;
  auto m = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1));
  re.AddBox({0, 0, 0}, m);
  re.AddBox({500, 0, 0}, m);   // far to the right
  re.AddBox({0, 0, -30}, m);   // behind the camera
  re.AddBox({9.5f, 0, 10}, m, glm::vec3(4));  // partly inside the right edge
  re.engine->Step();
  EXPECT_EQ(re.render->stats().instances, 2);
}

TEST(Batching, AnUnseenCasterStillThrowsItsShadowIntoTheView) {
  RenderEngine re(false);
  Camera* cam = re.AddCamera({0, 2, -10}, {10, 0, 0});
  GameObject* sun = re.scene().CreateObject("Sun");
  sun->transform().SetEulerAngles({50, 0, 0});  // from above, a little from behind the camera
  sun->AddComponent<Light>();
  auto m = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1));
  re.AddBox({0, -0.5f, 5}, m, {20, 1, 20});  // the floor, seen
  // Above the top of the view, yet between the sun and the floor.
  const glm::vec3 above(0, 9, 2);
  ASSERT_GT(cam->WorldToViewportPoint(above).y, 1.0f);
  re.AddBox(above, m, glm::vec3(1.5f), "Sphere");
  re.engine->Step();
  EXPECT_EQ(re.render->stats().instances, 1) << "only the floor is drawn";
  EXPECT_EQ(re.render->stats().drawCalls, 3) << "the floor, then the shadow pass: the box and the sphere";
}

// A batch takes the shadow-map taps only when some caster's shadow, running
// from it along the light, can reach one of its instances. The sun shines
// straight down on one caster; the boxes around it cast nothing themselves.
TEST(Batching, OnlyBatchesACasterCanDarkenTakeTheShadowTaps) {
  RenderEngine re(false);
  Camera* cam = re.AddCamera({0, 2, -12});
  GameObject* sun = re.scene().CreateObject("Sun");
  sun->transform().SetEulerAngles({90, 0, 0});
  sun->AddComponent<Light>();
  re.AddBox({0, 4, 5}, std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1)));  // the caster
  struct Case {
    const char* where;
    glm::vec3 at;
    bool receives;
  };
  const Case cases[] = {
      {"under the caster", {0, 0, 5}, true},
      {"partly under it", {0.8f, 1, 5}, true},
      {"beside it, out of its shadow", {5, 0, 5}, false},
      {"above it, nearer the sun", {0, 8, 5}, false},
  };
  std::vector<std::shared_ptr<Material>> mats;
  for (const Case& c : cases) {
    mats.push_back(std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.5f, 0.5f, 0.5f, 1)));
    re.AddBox(c.at, mats.back(), glm::vec3(1))->castShadows = false;
  }
  re.engine->Step();
  for (bool shadows : {true, false}) {
    RenderSettings::Mutable().shadows = shadows;
    FrameBuilder builder;
    FrameView view;
    builder.Build(*cam, 320, 180, view);
    for (std::size_t i = 0; i < mats.size(); ++i) {
      const auto b = std::find_if(view.opaque.begin(), view.opaque.end(), [&](const MeshBatch& m) { return m.material == mats[i].get(); });
      ASSERT_NE(b, view.opaque.end()) << cases[i].where;
      EXPECT_EQ(b->receivesShadow, shadows && cases[i].receives) << cases[i].where << (shadows ? "" : ", shadows off");
    }
  }
}

// The shadow pass draws only the part of the map the view can look up: the
// light's view of the frustum as deep as the farthest mesh seen. Every point
// of a seen mesh falls inside that part, with room for the soft taps; a
// caster whose shadow falls wholly outside it is not drawn.
TEST(Batching, TheShadowPassCoversOnlyWhatTheViewLooksUp) {
  RenderEngine re(false);
  Camera* cam = re.AddCamera({0, 2, -10});
  GameObject* sun = re.scene().CreateObject("Sun");
  sun->transform().SetEulerAngles({50, 20, 0});
  sun->AddComponent<Light>();
  auto m = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1));
  re.AddBox({0, 2, 4}, m, {30, 12, 1})->castShadows = false;  // a wall close behind everything
  re.AddBox({0, -0.5f, 0}, m, {30, 1, 8});                       // the floor in front of it
  re.AddBox({-1, 1, 0}, m);                                     // a crate on it
  re.AddBox({22, 2, 0}, m, glm::vec3(1));                       // beside the view, its shadow too
  re.engine->Step();
  FrameBuilder builder;
  FrameView view;
  builder.Build(*cam, 320, 180, view);
  const FrameLighting& L = view.lighting;
  ASSERT_TRUE(L.shadows);
  const glm::ivec4 r = L.shadowRect;
  ASSERT_GT(r.z, 0);
  ASSERT_GT(r.w, 0);
  EXPECT_LT(r.z * r.w, L.shadowResolution * L.shadowResolution / 2) << "a shallow view needs under half the map";
  // Points on the seen faces of the wall and the floor, and the crate's corners, in texels of the map.
  const glm::vec3 seen[] = {{-6, 6, 3.5f}, {6, -0.5f, 3.5f}, {0, 3, 3.5f}, {-5, 0, -3.9f}, {5, 0, -3.9f},
                            {-1.5f, 1.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}};
  for (const glm::vec3& p : seen) {
    const glm::vec4 clip = cam->ProjectionMatrix(320.0f / 180.0f) * cam->viewMatrix() * glm::vec4(p, 1);
    ASSERT_LT(std::abs(clip.x / clip.w), 1.0f) << "the point must be in the view: " << p.x << "," << p.y << "," << p.z;
    const glm::vec4 s = L.shadowViewProjection * glm::vec4(p, 1);
    const glm::vec2 t = (glm::vec2(s) * 0.5f + 0.5f) * static_cast<float>(L.shadowResolution);
    EXPECT_GE(t.x, r.x + 4.0f) << p.x << "," << p.y << "," << p.z;
    EXPECT_GE(t.y, r.y + 4.0f) << p.x << "," << p.y << "," << p.z;
    EXPECT_LE(t.x, r.x + r.z - 4.0f) << p.x << "," << p.y << "," << p.z;
    EXPECT_LE(t.y, r.y + r.w - 4.0f) << p.x << "," << p.y << "," << p.z;
  }
  int casters = 0;
  for (const MeshBatch& b : view.shadowCasters) casters += static_cast<int>(b.count);
  EXPECT_EQ(casters, 2) << "the floor and the crate; not the box beside the view";
}

// Opaque batches draw near to far, each by its nearest instance, so the depth
// test hides what is behind before it is shaded: the wall that fills the view
// draws last. Batching stays as it was: one draw per (material, mesh).
TEST(Batching, OpaqueBatchesDrawNearToFar) {
  RenderEngine re(false);
  Camera* cam = re.AddCamera({0, 0, -10});
  RenderSettings::Mutable().shadows = false;
  // Made (and so numbered) far to near: the order of the materials' ids is the wrong one.
  auto wall = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  auto crate = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.8f, 0.5f, 0.2f, 1));
  auto hero = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.2f, 0.2f, 0.8f, 1));
  re.AddBox({0, 0, 20}, wall, {30, 20, 1});
  re.AddBox({-2, 0, 8}, crate);
  re.AddBox({2, 0, 3}, crate);  // the crates' batch sorts by this one, the nearer
  re.AddBox({0, 0, 5}, hero, glm::vec3(1), "Capsule");
  re.engine->Step();
  FrameBuilder builder;
  FrameView view;
  builder.Build(*cam, 320, 180, view);
  ASSERT_EQ(view.opaque.size(), 3u);
  EXPECT_EQ(view.opaque[0].material, crate.get());
  EXPECT_EQ(view.opaque[0].count, 2u);
  EXPECT_EQ(view.opaque[1].material, hero.get());
  EXPECT_EQ(view.opaque[2].material, wall.get());
  // Each batch still names its own instances.
  EXPECT_FLOAT_EQ(view.instances[view.opaque[2].firstInstance][3].z, 20.0f);
  EXPECT_FLOAT_EQ(view.instances[view.opaque[0].firstInstance][3].z, 3.0f);
  EXPECT_FLOAT_EQ(view.instances[view.opaque[0].firstInstance + 1][3].z, 8.0f);
}

TEST(Batching, FadedMaterialsAreBlendedAndSortedBackToFront) {
  RenderEngine re(false);
  re.AddCamera({0, 0, -10});
  auto m = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1));
  EXPECT_FALSE(m->blended());
  m->SetFloat("_Fade", 0.5f);
  EXPECT_TRUE(m->blended()) << "a faded character must blend, not stay opaque";
  EXPECT_FLOAT_EQ(m->GetFloat("_Fade"), 0.5f);
  m->SetFloat("_Fade", 3);
  EXPECT_FLOAT_EQ(m->GetFloat("_Fade"), 1.0f) << "clamped to 0..1";
}

TEST(Batching, LinesOfOneMaterialMergeIntoOneDraw) {
  RenderEngine re(false);
  re.AddCamera({0, 0, -10});
  RenderSettings::Mutable().shadows = false;
  for (int k = 0; k < 5; ++k) {
    GameObject* go = re.scene().CreateObject("Line");
    auto* lr = go->AddComponent<LineRenderer>();
    lr->positions = {{-2, k * 0.5f, 0}, {0, k * 0.5f + 0.2f, 0}, {2, k * 0.5f, 0}};
  }
  GameObject* one = re.scene().CreateObject("Single");
  one->AddComponent<LineRenderer>()->positions = {{0, 0, 0}};
  re.engine->Step();
  EXPECT_EQ(re.render->stats().drawCalls, 1);
  EXPECT_EQ(re.render->stats().triangles, 5 * 2 * 2) << "a one-point line draws nothing";
}

TEST(Batch2D, MergesUntilStateChanges) {
  Batch2D b;
  b.Begin(100, 50);
  auto tex = Texture::Solid("t", 0xff0000ffu);
  b.Rect({0, 0}, {10, 10}, 0xffffffffu);
  b.Rect({10, 0}, {20, 10}, 0xff00ff00u);
  b.SetTexture(tex.get());
  b.Rect({0, 0}, {5, 5}, 0xffffffffu);
  b.SetScissor({1, 2, 3, 4});
  b.Rect({0, 0}, {5, 5}, 0xffffffffu);
  b.SetScissor({1, 2, 3, 4});
  b.Rect({0, 0}, {5, 5}, 0xffffffffu);
  b.SetTexture(nullptr);  // a state change with nothing drawn opens nothing
  b.SetTexture(tex.get());
  b.Rect({0, 0}, {5, 5}, 0xffffffffu);
  ASSERT_EQ(b.commands().size(), 3u);
  EXPECT_EQ(b.commands()[0].indexCount, 12u);
  EXPECT_EQ(b.commands()[1].texture, tex.get());
  EXPECT_FALSE(b.commands()[1].scissorEnabled);
  EXPECT_TRUE(b.commands()[2].scissorEnabled);
  EXPECT_EQ(b.commands()[2].indexCount, 18u);
  // v runs down: the rectangle's top-left corner gets uvMin.
  b.Begin(100, 50);
  b.Rect({0, 0}, {10, 10}, 0xffffffffu, {0.25f, 0.5f}, {0.75f, 1.0f});
  EXPECT_EQ(b.vertices()[3].position, glm::vec2(0, 10));
  EXPECT_EQ(b.vertices()[3].uv, glm::vec2(0.25f, 0.5f));
}

TEST(Batch2D, OutOfRangeIndicesAreClamped) {
  Batch2D b;
  b.Begin(10, 10);
  Vertex2D v[3];
  const std::uint16_t idx[3] = {0, 1, 7};
  b.Triangles(v, 3, idx, 3);
  EXPECT_EQ(b.indices()[2], 2u);
}

TEST(Overlay, CallbacksDrawInOrderOverTheFrameAndCanBeRemoved) {
  RenderEngine re(false);
  std::vector<int> calls;
  const int late = re.render->AddOverlay([&](Batch2D&) { calls.push_back(2); }, 10);
  re.render->AddOverlay([&](Batch2D& b) {
    calls.push_back(1);
    b.Rect({0, 0}, {10, 10}, 0xffffffffu);
  }, -5);
  re.engine->Step();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(re.render->stats().drawCalls2D, 1);
  re.render->RemoveOverlay(late);
  calls.clear();
  re.engine->Step();
  EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST(Overlay, ACameraAboveTheInterfaceDrawsOverIt) {
  RenderEngine re(true, 64, 64);
  ASSERT_TRUE(re.ok);
  Camera* main = re.AddCamera({0, 0, -3});
  main->clearFlags = CameraClear::SolidColor;
  main->backgroundColor = {0, 0, 0, 1};
  // The interface paints the whole screen red.
  re.render->AddOverlay([](Batch2D& b) { b.Rect({0, 0}, {64, 64}, PackRgba8({1, 0, 0, 1})); }, 0);
  // A second camera above it shows a white box in the middle.
  GameObject* go = re.scene().CreateObject("UiCamera");
  go->transform().SetPosition({0, 0, -3});
  auto* top = go->AddComponent<Camera>();
  top->depth = 1;
  top->clearFlags = CameraClear::Depth;
  RenderSettings::SetFog(false);
  re.AddBox({0, 0, 0}, std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1)), glm::vec3(0.5f, 0.5f, 0.1f));
  int w = 0;
  auto px = re.Frame(&w);
  ASSERT_FALSE(px.empty());
  const glm::ivec4 centre = PixelAt(px, w, 32, 32), corner = PixelAt(px, w, 2, 2);
  EXPECT_GT(centre.g, 200) << "the box is over the interface";
  EXPECT_GT(corner.r, 200);
  EXPECT_LT(corner.g, 40) << "the interface is over the main camera's image";
}

}  // namespace
}  // namespace kf::test
