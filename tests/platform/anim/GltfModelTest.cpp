// glTF models: the generator's skinned fixture (two bones, a blended column, a
// bone-parented box, one clip) loads with its skeleton, bind pose and parts,
// poses on its bones, and its clip samples as authored; files that are not
// glTF, or that name buffers outside their folder, are refused with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "TempDir.h"
#include "TestEngine.h"
#include "platform/anim/GltfClips.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace kf {
namespace {

const std::string kFixture = std::string(KF_SOURCE_ASSETS_DIR) + "/../tests/platform/render/fixtures/SkinnedArm.gltf";

std::shared_ptr<Model> LoadArm() {
  std::string error;
  auto m = Model::FromGltfFile(kFixture, "SkinnedArm", error);
  EXPECT_TRUE(m) << error;
  return m;
}

void ExpectNear(glm::vec3 have, glm::vec3 want, const char* what) {
  EXPECT_NEAR(have.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(have.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(have.z, want.z, 1e-4f) << what;
}

TEST(GltfModel, LoadsTheSkeletonBindPoseAndParts) {
  auto m = LoadArm();
  ASSERT_TRUE(m);
  ASSERT_EQ(m->bones.size(), 2u);
  EXPECT_EQ(m->bones[0].path, "UpperArm");
  EXPECT_EQ(m->bones[1].path, "UpperArm/LowerArm");
  EXPECT_EQ(m->bones[1].parent, 0);
  ExpectNear(m->bones[0].position, {0, 0, 0}, "UpperArm's bind position");
  ExpectNear(m->bones[1].position, {0, 1, 0}, "LowerArm's bind position");

  ASSERT_EQ(m->parts.size(), 2u);
  const ModelPart& hand = m->parts[0];
  EXPECT_EQ(hand.bone, "LowerArm") << "a mesh under a bone rides on it";
  EXPECT_EQ(hand.mesh, Mesh::Primitive("Box")) << "the file's box is drawn with the engine's own";
  ExpectNear(glm::vec3(hand.local[3]), {0, 1, 0}, "the hand one unit above its bone");
  ExpectNear(glm::vec3(hand.local * glm::vec4(1, 0, 0, 0)), {0.3f, 0, 0}, "the hand's scale");

  const ModelPart& column = m->parts[1];
  ASSERT_TRUE(column.skin) << "the blended column is deformed, not split";
  EXPECT_EQ(column.skin->bones, (std::vector<std::string>{"UpperArm", "LowerArm"}));
  ASSERT_EQ(column.mesh->vertices.size(), 12u);
  EXPECT_FLOAT_EQ(column.skin->weights[6].x, 0.5f);
  EXPECT_FLOAT_EQ(column.skin->weights[6].y, 0.5f);
  ExpectNear(column.mesh->vertices[10].position, {0.2f, 2, 0.2f}, "a top corner in model space");
  ExpectNear(glm::vec3(column.skin->inverseBind[1][3]), {0, -1, 0}, "LowerArm's inverse bind");
  ASSERT_EQ(m->materials.size(), 1u);
  EXPECT_NEAR(m->materials[0]->color.r, 0.8f, 1e-4f) << "a material the game lacks comes from the file's colour";
}

TEST(GltfModel, TheClipSamplesAsAuthored) {
  auto m = LoadArm();
  ASSERT_TRUE(m);
  auto clip = ClipOfModel(*m, "Bend");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length, 1.0f);
  ASSERT_EQ(clip->curves.size(), 2u);
  const ClipCurve& bend = clip->curves[0];
  EXPECT_EQ(bend.path, "UpperArm/LowerArm");
  EXPECT_EQ(bend.channel, ClipChannel::Rotation);
  const Quat half = ToQuat(clip->Sample(0, 0.5f));
  const Quat want = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
  EXPECT_NEAR(std::abs(glm::dot(half, want)), 1.0f, 1e-4f) << "halfway through, a quarter turn is half done";
  EXPECT_EQ(clip->curves[1].path, "UpperArm");
  ExpectNear(glm::vec3(clip->Sample(1, 0.5f)), {0, 0.25f, 0}, "UpperArm halfway up");
  EXPECT_FALSE(ClipOfModel(*m, "NoSuchClip"));
}

class GltfPoseTest : public test::EngineTest {};

TEST_F(GltfPoseTest, ASkinnedPartFollowsItsBones) {
  auto m = LoadArm();
  ASSERT_TRUE(m);
  GameObject* root = Create("Arm");
  GameObject* upper = Create("UpperArm");
  upper->transform().SetParent(&root->transform(), false);
  GameObject* lower = Create("LowerArm");
  lower->transform().SetParent(&upper->transform(), false);
  lower->transform().SetLocalPosition({0, 1, 0});
  auto* r = root->AddComponent<SkinnedMeshRenderer>();
  r->SetMesh(AssetRef<Model>(m));
  EXPECT_EQ(r->BoneOfPart(0), &lower->transform());
  EXPECT_FALSE(r->PosedMesh(0)) << "a rigid part is not deformed";

  // Bind pose: the column stands as modelled.
  const Mesh* posed = r->PosedMesh(1);
  ASSERT_TRUE(posed);
  ExpectNear(posed->vertices[10].position, {0.2f, 2, 0.2f}, "bind pose");

  // LowerArm bent a quarter turn about z: the top ring swings round its pivot, the middle ring goes half way.
  lower->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  posed = r->PosedMesh(1);
  ExpectNear(posed->vertices[10].position, {-1, 1.2f, 0.2f}, "a vertex on LowerArm alone");
  ExpectNear(posed->vertices[6].position, {0.1f, 1.1f, 0.2f}, "a vertex blending both bones");
  ExpectNear(posed->vertices[2].position, {0.2f, 0, 0.2f}, "a vertex on UpperArm alone");
}

TEST(GltfModel, RefusesWhatIsNotAModelItCanRead) {
  test::TempDir dir;
  const auto inside = dir.path / "models";
  std::filesystem::create_directories(inside);
  std::ofstream(dir.path / "secret.bin") << "0123456789abcdef";
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"not JSON", "this is no model", "model \"Bad\""},
      {"JSON of another kind", R"({"parts": []})", "model \"Bad\""},
      {"a buffer outside its folder",
       R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":16,"uri":"../secret.bin"}]})", "outside the model's folder"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto m = Model::FromGltfText(c.text, inside.string(), "Bad", error);
    EXPECT_FALSE(m) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace kf
