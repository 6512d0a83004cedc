// Frames drawn for real through an offscreen OpenGL context.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RenderFixture.h"
#include "platform/log/Log.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace kf::test {
namespace {

const std::string kDataDir = std::string(KF_SOURCE_ASSETS_DIR) + "/../tests/platform/render/data";

struct FadeCase {
  ShaderKind shader;
};
class FadeAlpha : public ::testing::TestWithParam<FadeCase> {};

// A white box filling the middle of a black screen; its brightness there is
// the drawn alpha.
int CentreBrightness(ShaderKind shader, float fade) {
  RenderEngine re(true, 64, 64);
  EXPECT_TRUE(re.ok);
  Camera* cam = re.AddCamera({0, 0, -3});
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = glm::vec4(0, 0, 0, 1);
  RenderSettings::SetFog(false);
  auto m = std::make_shared<Material>(shader, glm::vec4(1));
  m->SetFloat("_Fade", fade);
  re.AddBox({0, 0, 0}, m, glm::vec3(2, 2, 0.1f));
  int w = 0;
  auto px = re.Frame(&w);
  if (px.empty()) return -1;
  return PixelAt(px, w, 32, 32).r;
}

TEST_P(FadeAlpha, FadeScalesTheDrawnAlpha) {
  const int full = CentreBrightness(GetParam().shader, 1.0f);
  const int half = CentreBrightness(GetParam().shader, 0.5f);
  const int none = CentreBrightness(GetParam().shader, 0.0f);
  ASSERT_GT(full, 60) << "the box is drawn";
  EXPECT_NEAR(half, full * 0.5, 6);
  EXPECT_LE(none, 2);
}

INSTANTIATE_TEST_SUITE_P(Shaders, FadeAlpha,
                         ::testing::Values(FadeCase{ShaderKind::Unlit}, FadeCase{ShaderKind::Lit},
                                           FadeCase{ShaderKind::Transparent}));

// A small scene with sky, fog, lit boxes, a line and particles.
void BuildSmallScene(RenderEngine& re) {
  re.AddCamera({0, 2.5f, -9}, {8, 0, 0}, 50);
  auto sky = std::make_shared<Material>(ShaderKind::Sky);
  sky->SetColor("_TopColor", {0.3f, 0.5f, 0.85f, 1});
  sky->SetColor("_HorizonColor", {0.95f, 0.85f, 0.7f, 1});
  sky->SetColor("_BottomColor", {0.3f, 0.3f, 0.35f, 1});
  RenderSettings::SetSkybox(sky);
  RenderSettings::Mutable().fogColor = {0.95f, 0.85f, 0.7f, 1};
  RenderSettings::Mutable().fogStartDistance = 5;
  RenderSettings::Mutable().fogEndDistance = 40;
  re.AddBox({0, -0.25f, 0}, std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.5f, 0.52f, 0.58f, 1)), {20, 0.5f, 6});
  re.AddBox({-2, 0.5f, 0}, std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.9f, 0.45f, 0.2f, 1)), glm::vec3(1),
            "RoundedBox(0.15)");
  re.AddBox({0.5f, 0.6f, 0.5f}, std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.2f, 0.65f, 0.6f, 1)), glm::vec3(1.2f),
            "Sphere");
  re.AddBox({2.5f, 0.75f, 1}, std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.95f, 0.75f, 0.3f, 1)),
            {0.8f, 1.5f, 0.8f}, "Cylinder");
  re.AddBox({6, 3, 25}, std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.5f, 0.5f, 0.6f, 1)), {4, 8, 4});
  GameObject* line = re.scene().CreateObject("Line");
  auto* lr = line->AddComponent<LineRenderer>();
  lr->positions = {{-3, 1.5f, -1}, {-1, 2.5f, -1}, {1, 2.8f, -1}, {3, 2.2f, -1}};
  lr->SetWidth(0.12f, 0.04f);
  lr->SetColors({1, 1, 1, 1}, {0.4f, 0.8f, 1, 1});
  GameObject* fx = re.scene().CreateObject("Sparks");
  fx->transform().SetPosition({1.5f, 1.5f, -1});
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->randomSeed = 3;
  ps->shape = ParticleShape::Sphere;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 40}};
  ps->startColor = {1, 0.7f, 0.3f, 1};
  ps->startColor2 = {1, 0.7f, 0.3f, 1};
  ps->Play();
}

bool LoadPng(const std::string& path, std::vector<std::uint8_t>& px, int& w, int& h) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  w = s->w;
  h = s->h;
  px.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(&px[static_cast<std::size_t>(y) * w * 4], static_cast<std::uint8_t*>(s->pixels) + y * s->pitch,
                static_cast<std::size_t>(w) * 4);
  SDL_FreeSurface(s);
  return true;
}

TEST(Screenshot, SmallSceneMatchesTheReferenceImage) {
  RenderEngine re(true, 192, 108);
  ASSERT_TRUE(re.ok);
  BuildSmallScene(re);
  re.engine->StepFrames(9);
  int w = 0, h = 0;
  auto px = re.Frame(&w, &h);
  ASSERT_EQ(w, 192);
  ASSERT_EQ(h, 108);

  const std::string ref = kDataDir + "/small_scene.png";
  const bool update = std::getenv("KF_UPDATE_REFERENCES") != nullptr;
  if (update || !std::filesystem::exists(ref)) {
    std::filesystem::create_directories(kDataDir);
    ASSERT_TRUE(re.render->SaveScreenshot(ref));
    if (!update) FAIL() << "no reference image yet: wrote " << ref << "; check it by eye and run again";
    return;
  }
  std::vector<std::uint8_t> want;
  int rw = 0, rh = 0;
  ASSERT_TRUE(LoadPng(ref, want, rw, rh));
  ASSERT_EQ(rw, w);
  ASSERT_EQ(rh, h);
  // Tolerance for driver rounding: small mean error, few pixels off by much.
  double sum = 0;
  int far = 0;
  for (std::size_t i = 0; i < px.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(static_cast<int>(px[i + c]) - static_cast<int>(want[i + c]));
      sum += d;
      worst = std::max(worst, d);
    }
    if (worst > 24) ++far;
  }
  const double mean = sum / (px.size() / 4 * 3);
  EXPECT_LT(mean, 1.5) << "mean channel difference from " << ref;
  EXPECT_LT(far, static_cast<int>(px.size() / 4 / 100)) << "pixels far from the reference";
  if (HasFailure()) re.render->SaveScreenshot("/tmp/kf_small_scene_actual.png");
}

// Drawn at half scale, the scene is smoothed at its own size and scaled up
// to the whole frame: the same picture as at full size, only softer.
TEST(Screenshot, HalfScaleFrameShowsTheWholeSceneScaledUp) {
  std::vector<std::uint8_t> frames[2];
  const float scales[2] = {1.0f, 0.5f};
  for (int i = 0; i < 2; ++i) {
    RenderEngine re(true, 192, 108);
    ASSERT_TRUE(re.ok);
    if (!re.render->gpu()) GTEST_SKIP() << "no offscreen OpenGL context here";
    re.render->SetRenderScaleRange(scales[i], scales[i]);
    BuildSmallScene(re);
    re.engine->StepFrames(9);
    int w = 0, h = 0;
    frames[i] = re.Frame(&w, &h);
    ASSERT_EQ(w, 192);
    ASSERT_EQ(h, 108);
    EXPECT_FLOAT_EQ(re.render->renderScale(), scales[i]);
  }
  // Compared in 8 x 6 blocks: the half-size picture is softer, not moved,
  // and every block of the frame is covered (none left black or stale).
  const int bw = 24, bh = 18;
  for (int by = 0; by < 108 / bh; ++by)
    for (int bx = 0; bx < 192 / bw; ++bx) {
      double diff = 0, lit = 0;
      for (int y = by * bh; y < (by + 1) * bh; ++y)
        for (int x = bx * bw; x < (bx + 1) * bw; ++x) {
          const auto a = PixelAt(frames[0], 192, x, y), b = PixelAt(frames[1], 192, x, y);
          for (int c = 0; c < 3; ++c) {
            diff += std::abs(a[c] - b[c]);
            lit += b[c];
          }
        }
      const double n = bw * bh * 3.0;
      EXPECT_LT(diff / n, 12.0) << "block " << bx << "," << by;
      EXPECT_GT(lit / n, 8.0) << "block " << bx << "," << by << " is black";
    }
}

// A white card tilted a few degrees over black, drawn unlit: without
// smoothing its top edge is a staircase of pure white and pure black pixels.
// Smoothed, the steps get in-between shades, while the flat white and black
// away from the edge keep their exact values and the edge stays a few pixels
// wide (sharp, not blurred), at full and at half scale.
struct EdgeCase {
  float scale;
  int widestEdge;  // in-between pixels allowed in one column
};
class EdgeSmoothing : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeSmoothing, StairStepsGetInBetweenShadesAndFlatAreasStayExact) {
  const int size = 128;
  RenderEngine re(true, size, size);
  ASSERT_TRUE(re.ok);
  if (!re.render->gpu()) GTEST_SKIP() << "no offscreen OpenGL context here";
  re.render->SetRenderScaleRange(GetParam().scale, GetParam().scale);
  RenderSettings::SetFog(false);
  Camera* cam = re.AddCamera({0, 0, -3});
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = {0, 0, 0, 1};
  MeshRenderer* card = re.AddBox({0, -1, 0}, std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1)), {6, 2, 0.1f});
  card->transform().SetEulerAngles({0, 0, 7});
  int w = 0, h = 0;
  const auto px = re.Frame(&w, &h);
  ASSERT_EQ(w, size);
  ASSERT_EQ(h, size);
  int stepped = 0;
  for (int x = 8; x < size - 8; ++x) {
    int inBetween = 0, edge = -1;
    for (int y = 0; y < size; ++y) {
      const int v = PixelAt(px, w, x, y).r;
      if (v > 24 && v < 231) ++inBetween;
      if (edge < 0 && v > 127) edge = y;
    }
    ASSERT_GT(edge, 8) << "column " << x;
    ASSERT_LT(edge, size - 8) << "column " << x;
    EXPECT_LE(inBetween, GetParam().widestEdge) << "column " << x << " is blurred";
    stepped += inBetween > 0 ? 1 : 0;
    // Away from the edge the picture is untouched.
    EXPECT_LE(PixelAt(px, w, x, edge - 6).r, 2) << "column " << x;
    EXPECT_GE(PixelAt(px, w, x, edge + 6).r, 253) << "column " << x;
  }
  // The edge climbs about 14 pixels over the columns: every step is smoothed.
  EXPECT_GE(stepped, 14) << "columns with an in-between shade at the edge";
}

INSTANTIATE_TEST_SUITE_P(Scales, EdgeSmoothing, ::testing::Values(EdgeCase{1.0f, 2}, EdgeCase{0.5f, 4}));

TEST(Screenshot, WrittenAtShutdownWhenAsked) {
  const std::string out = (std::filesystem::temp_directory_path() / "kf_render_shot_test.png").string();
  std::filesystem::remove(out);
  {
    RenderEngine re(true, 96, 54);
    ASSERT_TRUE(re.ok);
    BuildSmallScene(re);
    re.engine->StepFrames(3);
    ASSERT_TRUE(re.render->SaveScreenshot(out));
  }
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(LoadPng(out, px, w, h));
  EXPECT_EQ(w, 96);
  EXPECT_EQ(h, 54);
  // The top row is sky (blue above the horizon), not the black of an empty frame.
  const glm::ivec4 top = PixelAt(px, w, 48, 1);
  EXPECT_GT(top.b, top.r);
  EXPECT_GT(top.b, 80);
}

// Phones get OpenGL ES 3.0: the one shader set must draw the same frame there.
TEST(Screenshot, OpenGlEsDrawsTheSameFrame) {
  std::vector<std::uint8_t> core, es;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) setenv("KF_GLES", "1", 1);
    {
      RenderEngine re(true, 96, 54);
      ASSERT_TRUE(re.ok);
      EXPECT_EQ(re.window->gles(), pass == 1);
      BuildSmallScene(re);
      re.engine->StepFrames(5);
      (pass ? es : core) = re.Frame();
    }
    unsetenv("KF_GLES");
  }
  ASSERT_EQ(core.size(), es.size());
  ASSERT_FALSE(core.empty());
  double sum = 0;
  for (std::size_t i = 0; i < core.size(); ++i) sum += std::abs(static_cast<int>(core[i]) - static_cast<int>(es[i]));
  EXPECT_LT(sum / core.size(), 2.0);
}

// The mirrored camera shows the same frame flipped left to right (faces must
// not vanish when the flip turns their winding around).
TEST(Screenshot, MirroredCameraDrawsTheFlippedFrame) {
  std::vector<std::uint8_t> frames[2];
  int w = 0, h = 0;
  for (int mirrored = 0; mirrored < 2; ++mirrored) {
    RenderEngine re(true, 96, 54);
    ASSERT_TRUE(re.ok);
    BuildSmallScene(re);
    Camera::main()->mirror = mirrored == 1;
    re.engine->StepFrames(3);
    frames[mirrored] = re.Frame(&w, &h);
  }
  ASSERT_FALSE(frames[0].empty());
  double sum = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        sum += std::abs(PixelAt(frames[0], w, x, y)[c] - PixelAt(frames[1], w, w - 1 - x, y)[c]);
  EXPECT_LT(sum / (w * h * 3), 2.0);
}

TEST(Placeholder, MissingMaterialDrawsLoudMagenta) {
  LogCapture log;
  RenderEngine re(true, 64, 64);
  ASSERT_TRUE(re.ok);
  Camera* cam = re.AddCamera({0, 0, -3});
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = {0, 0, 0, 1};
  re.AddBox({0, 0, 0}, Material::LoadOrPlaceholder("NoSuchGlMaterial"), glm::vec3(2, 2, 0.1f));
  EXPECT_TRUE(log.Contains("NoSuchGlMaterial", LogLevel::Error));
  int w = 0;
  auto px = re.Frame(&w);
  ASSERT_FALSE(px.empty());
  // The checker's bright squares are magenta somewhere in the middle.
  bool magenta = false;
  for (int y = 20; y < 44 && !magenta; ++y)
    for (int x = 20; x < 44; ++x) {
      const glm::ivec4 p = PixelAt(px, w, x, y);
      if (p.r > 200 && p.b > 200 && p.g < 40) magenta = true;
    }
  EXPECT_TRUE(magenta);
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

// Two blended panes over one pixel: the far one is authored above the near one.
glm::ivec4 CentreOfTwoPanes(int farOrder) {
  RenderEngine re(true, 64, 64);
  EXPECT_TRUE(re.ok);
  Camera* cam = re.AddCamera({0, 0, -3});
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = glm::vec4(0, 0, 0, 1);
  RenderSettings::SetFog(false);
  auto red = std::make_shared<Material>(ShaderKind::Transparent, glm::vec4(1, 0, 0, 0.9f));
  auto green = std::make_shared<Material>(ShaderKind::Transparent, glm::vec4(0, 1, 0, 0.9f));
  re.AddBox({0, 0, 1}, red, glm::vec3(2, 2, 0.05f))->sortingOrder = farOrder;
  re.AddBox({0, 0, 0}, green, glm::vec3(2, 2, 0.05f));
  int w = 0;
  auto px = re.Frame(&w);
  if (px.empty()) return glm::ivec4(-1);
  return PixelAt(px, w, 32, 32);
}

}  // namespace

TEST(SortingOrder, AHigherOrderDrawsOverNearerBlendedGeometry) {
  const glm::ivec4 byDepth = CentreOfTwoPanes(0);
  const glm::ivec4 byOrder = CentreOfTwoPanes(15);
  ASSERT_GE(byDepth.r, 0);
  EXPECT_GT(byDepth.g, byDepth.r) << "same order: the nearer pane is drawn last";
  EXPECT_GT(byOrder.r, byOrder.g) << "order 15: the far pane is drawn over the near one";
}

TEST(RenderToPixels, DrawsOneCameraOnATransparentBackgroundAndLeavesTheFrameAlone) {
  RenderEngine re(true, 64, 64);
  ASSERT_TRUE(re.ok);
  Camera* screen = re.AddCamera({0, 0, -3});
  screen->clearFlags = CameraClear::SolidColor;
  screen->backgroundColor = glm::vec4(0, 0, 1, 1);
  RenderSettings::SetFog(false);
  const int portraitLayer = 5;
  MeshRenderer* subject =
      re.AddBox({0, -100, 0}, std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1, 1, 0, 1)), glm::vec3(0.5f));
  subject->gameObject().SetLayer(portraitLayer);
  re.AddBox({0, -100, 0.6f}, std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1, 0, 1, 1)), glm::vec3(4));
  GameObject* go = re.scene().CreateObject("PortraitCamera");
  go->transform().SetPosition({0, -100, -3});
  auto* portrait = go->AddComponent<Camera>();
  portrait->fieldOfView = 30;
  portrait->cullingMask = 1u << portraitLayer;
  portrait->SetEnabled(false);  // never draws to the screen by itself
  std::vector<std::uint8_t> px;
  int w = 0;
  const auto before = re.Frame(&w);
  ASSERT_TRUE(re.render->RenderToPixels(*portrait, 40, 30, px));
  ASSERT_EQ(px.size(), 40u * 30u * 4u);
  const glm::ivec4 centre = PixelAt(px, 40, 20, 15);
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.g, 200);
  EXPECT_LT(centre.b, 40);
  EXPECT_EQ(centre.a, 255);
  EXPECT_EQ(PixelAt(px, 40, 1, 1).a, 0) << "around the subject the image is transparent (the masked box is left out)";
  std::vector<std::uint8_t> last;
  int lw = 0, lh = 0;
  ASSERT_TRUE(re.render->ReadLastFrame(last, lw, lh));
  EXPECT_EQ(last, before) << "the screen's last frame is untouched";
  EXPECT_EQ(PixelAt(re.Frame(&w), w, 32, 32), PixelAt(before, w, 32, 32)) << "and the next frame draws as before";
}

}  // namespace kf::test
