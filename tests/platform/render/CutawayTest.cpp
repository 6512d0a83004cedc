// Level geometry cut away between the camera and the hero: which meshes open
// (counted through the null backend), and what the pixels show (OpenGL).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/Cutaway.h"

namespace kf::test {
namespace {

std::shared_ptr<Material> Level(const glm::vec4& colour, bool cutaway = true, ShaderKind shader = ShaderKind::Lit) {
  auto m = std::make_shared<Material>(shader, colour);
  if (cutaway) m->SetFloat("_Cutaway", 1);
  return m;
}

MeshRenderer* Named(MeshRenderer* r, const char* name) {
  r->gameObject().name = name;
  return r;
}

// The hero's opening as his template authors it: from his feet (0.9 under his
// middle) to 0.9 over his head.
CutawayFocus* AddFocus(RenderEngine& re, const glm::vec3& at, const glm::vec2& size = {2.0f, 2.7f},
                       const glm::vec3& offset = {0, 0.45f, 0}) {
  GameObject* go = re.scene().CreateObject("Hero");
  go->transform().SetPosition(at);
  auto* f = go->AddComponent<CutawayFocus>();
  f->size = size;
  f->offset = offset;
  return f;
}

// A side view of one floor as stagegen builds it: boxes six units deep around
// the play plane z = 0, the back wall behind, the camera 18 units in front.
struct Floor {
  RenderEngine& re;
  explicit Floor(RenderEngine& r, bool platformCuts = true) : re(r) {
    RenderSettings::Mutable().shadows = false;
    auto mat = Level({0.6f, 0.5f, 0.4f, 1});
    Named(re.AddBox({0, -0.5f, 0}, mat, {60, 1, 6}), "Floor");
    Named(re.AddBox({0, 3.5f, 0}, Level({0.5f, 0.5f, 0.5f, 1}, platformCuts), {8, 1, 6}), "Platform");
    Named(re.AddBox({8, 4, 0}, mat, {1, 8, 6}), "Pillar");
    Named(re.AddBox({0, 5, 3.25f}, mat, {60, 12, 0.5f}), "BackWall");
  }
};

struct CutCase {
  const char* what;
  glm::vec3 hero;    // the focus: the middle of the hero's body
  glm::vec3 camera;
  std::vector<std::string> cut;
};

class CutawayCases : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutawayCases, OnlyGeometryBetweenTheCameraAndTheHeroOpens) {
  const CutCase& c = GetParam();
  RenderEngine re(false, 1280, 720);
  re.AddCamera(c.camera, glm::vec3(0), 28);
  Floor floor(re);
  AddFocus(re, c.hero);
  re.engine->Step();
  EXPECT_EQ(re.render->cutAwayObjects(), c.cut) << c.what;
  EXPECT_EQ(re.render->stats().cutAway, static_cast<int>(c.cut.size()));
}

INSTANTIATE_TEST_SUITE_P(
    SideView, CutawayCases,
    ::testing::Values(
        // The camera high above: the platform's near face hangs down over his upper body.
        CutCase{"under the platform, seen from above", {0, 0.9f, 0}, {0, 10, -18}, {"Platform"}},
        // The same view a few steps on: the floor he stands on and the wall behind stay whole.
        CutCase{"in the open", {-8, 0.9f, 0}, {-8, 10, -18}, {}},
        // With the camera level, the platform's face lies above his head.
        CutCase{"under the platform, camera at his height", {0, 0.9f, 0}, {0, 2.4f, -18}, {}},
        // The camera below: the platform's face rises over his legs.
        CutCase{"on the platform, seen from below", {0, 4.9f, 0}, {0, 0.5f, -18}, {"Platform"}},
        // Only a little below: the face ends just under his feet and must not be bitten there.
        CutCase{"on the platform, its face just under his feet", {0, 4.9f, 0}, {0, 4.5f, -18}, {}},
        // Beside a pillar with the camera on its far side: its near face leans over him.
        CutCase{"beside a pillar, camera past it", {7, 0.9f, 0}, {14, 2.4f, -18}, {"Pillar"}},
        CutCase{"beside a pillar, camera on his side", {7, 0.9f, 0}, {0, 2.4f, -18}, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Cutaway, GeometryNotMarkedStaysWhole) {
  RenderEngine re(false, 1280, 720);
  re.AddCamera({0, 10, -18}, glm::vec3(0), 28);
  Floor floor(re, /*platformCuts=*/false);
  AddFocus(re, {0, 0.9f, 0});
  re.engine->Step();
  EXPECT_TRUE(re.render->cutAwayObjects().empty());
}

TEST(Cutaway, WithoutAFocusOrFromAnotherCameraNothingOpens) {
  RenderEngine re(false, 1280, 720);
  Camera* main = re.AddCamera({0, 10, -18}, glm::vec3(0), 28);
  Floor floor(re);
  CutawayFocus* focus = AddFocus(re, {0, 0.9f, 0});
  re.engine->Step();
  ASSERT_EQ(re.render->cutAwayObjects(), std::vector<std::string>{"Platform"});

  // A second camera (a portrait, a minimap) shows the level whole.
  main->gameObject().tag = "Untagged";
  main->SetEnabled(false);
  Camera* other = re.AddCamera({0, 10, -18}, glm::vec3(0), 28);
  other->gameObject().tag = "Untagged";
  Camera* first = re.AddCamera({100, 0, -18}, glm::vec3(0), 28);
  first->gameObject().tag = "MainCamera";
  re.engine->Step();
  EXPECT_TRUE(re.render->cutAwayObjects().empty()) << "only the main camera cuts";

  first->gameObject().tag = "Untagged";
  first->SetEnabled(false);
  other->gameObject().tag = "MainCamera";
  re.engine->Step();
  ASSERT_EQ(re.render->cutAwayObjects(), std::vector<std::string>{"Platform"});
  focus->SetEnabled(false);
  re.engine->Step();
  EXPECT_TRUE(re.render->cutAwayObjects().empty()) << "a disabled focus cuts nothing";
}

TEST(Cutaway, OpeningAddsNoDrawCall) {
  RenderEngine re(false, 1280, 720);
  re.AddCamera({0, 10, -18}, glm::vec3(0), 28);
  Floor floor(re);
  CutawayFocus* focus = AddFocus(re, {0, 0.9f, 0});
  focus->SetEnabled(false);
  re.engine->Step();
  const int whole = re.render->stats().drawCalls;
  focus->SetEnabled(true);
  re.engine->Step();
  ASSERT_EQ(re.render->stats().cutAway, 1);
  EXPECT_EQ(re.render->stats().drawCalls, whole);
}

TEST(Cutaway, TheOpeningFollowsTheFocusOnTheView) {
  // Seen straight on from 10 units, a 2 x 3 opening spans its share of the view.
  RenderEngine re(false, 400, 300);
  Camera* cam = re.AddCamera({0, 0, -10}, glm::vec3(0), 40);
  CutawayFocus* f = AddFocus(re, {1, 0, 0}, {2, 3}, {0, 0.5f, 0});
  CutawayView v;
  ASSERT_TRUE(MakeCutawayView(*f, cam->viewMatrix(), cam->ProjectionMatrix(4.0f / 3.0f), v));
  const float halfHeight = std::tan(glm::radians(20.0f)) * 10;  // world units over half the view
  EXPECT_NEAR(v.centre.x, 1 / (halfHeight * 4 / 3), 1e-4);
  EXPECT_NEAR(v.centre.y, 0.5f / halfHeight, 1e-4);
  EXPECT_NEAR(v.radius.x, 1 / (halfHeight * 4 / 3), 1e-4);
  EXPECT_NEAR(v.radius.y, 1.5f / halfHeight, 1e-4);
  EXPECT_NEAR(v.depth, 10 - f->depthMargin, 1e-4);
  // Behind the camera there is nothing to keep in sight.
  f->transform().SetPosition({0, 0, -20});
  EXPECT_FALSE(MakeCutawayView(*f, cam->viewMatrix(), cam->ProjectionMatrix(4.0f / 3.0f), v));
}

// ---- pixels ----

// Straight on from 10 units: a red hero box at the focus, a blue wall behind,
// a green cut-able panel between them and the camera.
struct Panel {
  RenderEngine re{true, 160, 120};
  CutawayFocus* focus = nullptr;
  int w = 0;
  std::vector<std::uint8_t> px;
  explicit Panel(ShaderKind panelShader = ShaderKind::Unlit, bool panelCuts = true) {
    Camera* cam = re.AddCamera({0, 0, -10}, glm::vec3(0), 40);
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = glm::vec4(0, 0, 0, 1);
    RenderSettings::SetFog(false);
    RenderSettings::Mutable().shadows = false;
    re.AddBox({0, 0, 0}, std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1, 0, 0, 1)));
    re.AddBox({0, 0, 3}, Level({0, 0, 1, 1}, true, ShaderKind::Unlit), {20, 20, 0.1f});
    re.AddBox({0, 0, -3}, Level({0, 1, 0, 1}, panelCuts, panelShader), {20, 20, 0.1f});
    focus = AddFocus(re, {0, 0, 0}, {3, 3}, glm::vec3(0));
  }
  void Draw() { px = re.Frame(&w); }
  // The pixel `units` world units right of the focus (16.5 pixels a unit at its depth).
  glm::ivec4 At(float units, float up = 0) const {
    const float perUnit = 60.0f / (std::tan(glm::radians(20.0f)) * 10);
    return PixelAt(px, w, 80 + static_cast<int>(std::lround(units * perUnit)), 60 - static_cast<int>(std::lround(up * perUnit)));
  }
};

bool Green(const glm::ivec4& p) { return p.g > 200 && p.r < 40 && p.b < 40; }
bool Blue(const glm::ivec4& p) { return p.b > 200 && p.r < 40 && p.g < 40; }
bool Red(const glm::ivec4& p) { return p.r > 200 && p.g < 40 && p.b < 40; }

TEST(CutawayPixels, TheHeroShowsThroughTheOpeningAndTheWallBehindStays) {
  Panel p;
  p.Draw();
  ASSERT_FALSE(p.px.empty());
  EXPECT_TRUE(Red(p.At(0))) << "the hero in the middle of the opening";
  EXPECT_TRUE(Red(p.At(0.3f, 0.3f)));
  EXPECT_TRUE(Blue(p.At(0.8f))) << "beside him, the wall behind him: it stands farther than he does";
  EXPECT_TRUE(Blue(p.At(0, -0.8f)));
  EXPECT_TRUE(Blue(p.At(0.75f, 0.75f))) << "the opening's corners are cut square enough for a standing figure";
  EXPECT_TRUE(Green(p.At(2.5f))) << "outside the opening the panel is whole";
  EXPECT_TRUE(Green(p.At(0, 2.2f)));
}

TEST(CutawayPixels, TheRimIsDitheredAndTheFocusAwayLeavesThePanelWhole) {
  Panel p(ShaderKind::Lit);
  p.Draw();
  ASSERT_FALSE(p.px.empty());
  // Round the rim, 0.78 to 0.97 of the way out (the opening's half size is
  // 1.5 units, a rounded rectangle |x|^4 + |y|^4 = 1): some panel, some wall.
  int panel = 0, wall = 0;
  for (int a = 0; a < 64; ++a) {
    const float ang = a * 6.2831853f / 64, r = 1.5f * (0.78f + 0.19f * ((a * 7) % 8) / 8.0f);
    const float cs = std::cos(ang), sn = std::sin(ang);
    const float toRim = 1 / std::sqrt(std::sqrt(cs * cs * cs * cs + sn * sn * sn * sn));
    const glm::ivec4 c = p.At(r * toRim * cs, r * toRim * sn);
    panel += c.g > 40 && c.b < 40;
    wall += Blue(c);
  }
  EXPECT_GT(panel, 8);
  EXPECT_GT(wall, 8);

  p.focus->SetEnabled(false);
  p.Draw();
  EXPECT_GT(p.At(0).g, 40) << "no focus: the panel hides the hero";
  EXPECT_LT(p.At(0).r, 40);
}

TEST(CutawayPixels, TheFloorSeenFromAboveIsNotNotchedInFrontOfHisFeet) {
  // The camera three units over a floor's top: the strip of floor in front of
  // the focus lies inside the opening's lower part on the view, but it is seen
  // aslant, not face on, so it stays.
  RenderEngine re(true, 160, 120);
  Camera* cam = re.AddCamera({0, 2, -10}, glm::vec3(0), 40);
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = glm::vec4(0, 0, 0, 1);
  RenderSettings::SetFog(false);
  RenderSettings::Mutable().shadows = false;
  auto green = Level({0, 1, 0, 1}, true, ShaderKind::Unlit);
  Named(re.AddBox({0, -1.5f, 0}, green, {20, 1, 10}), "Floor");
  // A small panel in the opening turns the cut on for the frame.
  Named(re.AddBox({0.6f, 0.6f, -3}, green, {0.3f, 0.3f, 0.1f}), "Panel");
  AddFocus(re, {0, 0, 0}, {3, 4}, glm::vec3(0));  // reaching 2 units down
  int w = 0;
  const auto px = re.Frame(&w);
  ASSERT_FALSE(px.empty());
  ASSERT_EQ(re.render->cutAwayObjects(), std::vector<std::string>{"Panel"});
  const float perUnit = 60.0f / (std::tan(glm::radians(20.0f)) * 10);
  // 1.3 and 1.5 units under the focus on the view (3.3 and 3.5 under the
  // camera's height), well inside the opening: the floor's top there.
  for (float under : {3.3f, 3.5f})
    EXPECT_TRUE(Green(PixelAt(px, w, 80, 60 + static_cast<int>(std::lround(under * perUnit))))) << under;
}

TEST(CutawayPixels, APanelNotMarkedHidesTheHero) {
  Panel p(ShaderKind::Unlit, /*panelCuts=*/false);
  p.Draw();
  ASSERT_FALSE(p.px.empty());
  EXPECT_TRUE(Green(p.At(0)));
  EXPECT_TRUE(Green(p.At(0.8f)));
}

}  // namespace
}  // namespace kf::test
