// Authored render data: materials, models and mesh names, and how broken ones fall back.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"

namespace kf::test {
namespace {

TEST(MaterialJson, ReadsShaderColourTextureAndProperties) {
  std::string error;
  auto m = Material::FromJsonText(R"({"shader": "transparent", "color": "#ff8000", "tiling": [2, 3],
      "floats": {"_Fade": 0.25, "_Outline": 0.02}, "colors": {"_RimColor": [0, 1, 0, 0.5]}})", "M", error);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->shader, ShaderKind::Transparent);
  // The hex pair 80 is 128, so green is 128 / 255, about 0.502. The tolerance of 1e-3 is finer
  // than one colour step (about 0.0039), so a neighbouring byte value would fail.
  EXPECT_NEAR(m->color.g, 128 / 255.0f, 1e-3);
  EXPECT_EQ(m->tiling, glm::vec2(2, 3));
  EXPECT_FLOAT_EQ(m->GetFloat("_Fade"), 0.25f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Outline"), 0.02f);
  EXPECT_EQ(m->GetColor("_RimColor"), glm::vec4(0, 1, 0, 0.5f));
  EXPECT_TRUE(m->HasProperty("_Fade"));
  EXPECT_FALSE(m->HasProperty("_Nothing"));
}

// Four members are broken in different ways: an unknown shader value, a misspelled key, a colour
// string that can't be read and a texture that doesn't exist. Three of them are looked up in the
// log, and the material must still be returned.
TEST(MaterialJson, BadMembersAreLoggedAndSkipped) {
  LogCapture log;
  std::string error;
  auto m = Material::FromJsonText(R"({"shader": "glow", "colour": [1, 0, 0], "color": "red", "texture": "NoSuchTexture"})", "Broken",
                                  error);
  ASSERT_TRUE(m) << "a broken member must not lose the whole material";
  EXPECT_TRUE(log.Contains("\"Broken\": \"shader\"", LogLevel::Error));
  EXPECT_TRUE(log.Contains("\"colour\": unknown member", LogLevel::Error));
  EXPECT_TRUE(log.Contains("NoSuchTexture", LogLevel::Error));
  ASSERT_TRUE(m->texture);
  EXPECT_TRUE(m->texture->placeholder()) << "a missing texture draws the checker";
  // Neither colour took effect: "colour" is skipped as unknown and "red" is rejected, which leaves
  // the default white.
  EXPECT_EQ(m->color, glm::vec4(1));
  // Only a bad member is survivable. Text whose top level is an array gives no material at all.
  EXPECT_FALSE(Material::FromJsonText("[1, 2]", "NotAnObject", error));
}

TEST(MeshNames, PrimitivesModelsAndMissingOnes) {
  LogCapture log;
  EXPECT_TRUE(MeshRef::FromName("Box").mesh());
  EXPECT_TRUE(MeshRef::FromName("cube").mesh()) << "names are case-insensitive";
  const MeshRef rounded = MeshRef::FromName("RoundedBox(0.2)");
  ASSERT_TRUE(rounded.mesh());
  // Compares mesh pointers, so two radii must not share one cached mesh.
  EXPECT_NE(rounded.mesh(), MeshRef::FromName("RoundedBox").mesh()) << "the radius makes another mesh";
  const MeshRef hero = MeshRef::FromName("Hero");
  ASSERT_TRUE(hero.model());
  EXPECT_GT(hero.model()->parts.size(), 10u);
  // Has to stand before the broken names below, since NoSuchMesh logs an error and the log is
  // captured for the whole test.
  EXPECT_EQ(log.Errors(), "");
  EXPECT_TRUE(MeshRef::FromName("RoundedBox(nan)").mesh()) << "a bad radius falls back to the default";
  const MeshRef missing = MeshRef::FromName("NoSuchMesh");
  EXPECT_TRUE(missing.placeholder());
  ASSERT_TRUE(missing.model());
  EXPECT_TRUE(log.Contains("NoSuchMesh", LogLevel::Error));
}

TEST(Primitives, ClosedMeshesFaceOutwards) {
  for (const char* name : {"Box", "Sphere", "Capsule", "Cylinder", "Cone", "RoundedBox"}) {
    auto m = Mesh::Primitive(name);
    ASSERT_TRUE(m) << name;
    // Every triangle's winding agrees with its normals, and normals point away from the centre.
    int inward = 0;
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
      const auto& a = m->vertices[m->indices[i]];
      const auto& b = m->vertices[m->indices[i + 1]];
      const auto& c = m->vertices[m->indices[i + 2]];
      // The cross product's direction follows the order of the three indices, so reversing the
      // winding flips its sign.
      const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
      // Triangles collapsed to almost no area have no dependable direction and are left out.
      if (glm::length(n) < 1e-7f) continue;
      // Measures against the origin, which works because these shapes are convex and centred
      // there. On the +x side of a box the triangle's middle has x = 0.5, so an outward n gives a
      // positive product and a reversed one a negative product.
      if (glm::dot(n, (a.position + b.position + c.position) / 3.0f) < 0) ++inward;
    }
    EXPECT_EQ(inward, 0) << name;
    // Capsule and Cylinder are two units tall, the other shapes one.
    EXPECT_NEAR(m->bounds().size().y, std::string(name) == "Capsule" || std::string(name) == "Cylinder" ? 2 : 1, 1e-3) << name;
  }
}

TEST(Templates, MissingMaterialInASceneDrawsThePlaceholderAndLoads) {
  LogCapture log;
  RenderEngine re(false);
  std::string error;
  auto t = Template::FromText(R"({"objects": [{"name": "Crate", "components": [
      {"type": "MeshRenderer", "mesh": "NoSuchModel", "materials": ["NoSuchMaterial", "DemoFloor"]}]}]})", "inline", error);
  ASSERT_TRUE(t) << error;
  auto* r = t->root()->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  // Guards the materials[1] lookup below. The missing material still fills slot 0, so DemoFloor
  // keeps its place in slot 1.
  ASSERT_EQ(r->materialCount(), 2);
  EXPECT_TRUE(r->sharedMaterial()->placeholder());
  // The placeholder carries the name that was asked for, not one of its own.
  EXPECT_EQ(r->sharedMaterial()->assetName(), "NoSuchMaterial");
  EXPECT_FALSE(r->materials[1]->placeholder());
  EXPECT_TRUE(log.Contains("NoSuchMaterial", LogLevel::Error));
  EXPECT_TRUE(log.Contains("NoSuchModel", LogLevel::Error));
}

TEST(Renderers, SharedMaterialsAndOwnCopies) {
  RenderEngine re(false);
  auto shared = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1));
  MeshRenderer* a = re.AddBox({0, 0, 0}, shared);
  MeshRenderer* b = re.AddBox({1, 0, 0}, shared);
  // Calling material() gives this renderer a copy of its own before the write; sharedMaterial()
  // would reach the object that b draws with too.
  a->material()->SetFloat("_Fade", 0.2f);
  EXPECT_FLOAT_EQ(b->sharedMaterial()->fade(), 1.0f) << "the copy is a's alone";
  EXPECT_FLOAT_EQ(a->material()->fade(), 0.2f) << "later calls return the same copy";
  // The window renderers' second slot: replaced, the first kept.
  auto window = std::make_shared<Material>(ShaderKind::Transparent);
  // Renderer b has one material so far, so writing slot 1 grows the list to two and leaves slot 0
  // pointing at the shared one.
  b->SetSharedMaterialAt(1, window);
  EXPECT_EQ(b->materialCount(), 2);
  EXPECT_EQ(b->sharedMaterial(), shared.get());
  EXPECT_EQ(b->materials[1].get(), window.get());
}

}  // namespace
}  // namespace kf::test
