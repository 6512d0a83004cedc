// Every authored floor under its environment's colour scheme, as a level shows it: the room's
// props keep their own materials (repainted flat they would no longer tell the place), the
// skyline takes the scheme's background material but for its haze, and every room is
// furnished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BakedLook.h"
#include "GameTest.h"
#include "core/Stage.h"
#include "core/StageColorScheme.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Objects.h"
#include "platform/scene/Transform.h"

namespace kf {
namespace {

class SceneryTest : public test::GameTest {
 protected:
  static std::vector<std::string> MaterialsUnder(const GameObject& root) {
    std::vector<std::string> out;
    for (Renderer* r : root.GetComponentsInChildren<Renderer>(true))
      for (auto& m : r->sharedMaterials()) out.push_back(m ? m->assetName() : "");
    return out;
  }
};

// Every prop's look is one model drawn by one renderer on "Model": each part the engine's own shape (so
// it stays instanced), each colour a slot the template names, a skyline prop's one slot its environment's
// background (the colour scheme repaints it), and a part where it was authored in the engine's axes (a
// mirrored or rescaled file would move it).
TEST_F(SceneryTest, EveryPropIsOneModelOfEngineShapes) {
  struct Case {
    const char* prop;
    std::size_t parts, colours;
    const char* part;
    Vec3 at;
  };
  const Case cases[] = {
      {"CityLight", 2, 2, "Panel", Vec3(0, -0.08f, 0)},
      {"CityPlant", 7, 3, "Leaves_3", Vec3(0.05f, 1.95f, 0)},
      {"CityVending", 8, 4, "Shelf_3", Vec3(-0.12f, 1.75f, -0.43f)},
      {"CityPicture", 4, 4, "Hill", Vec3(-0.2f, -0.3f, -0.05f)},
      {"JapanPagodaFar", 32, 1, "TipL_0", Vec3(-3.75f, 2.85f, 0)},
      {"JapanToriiFar", 10, 1, "KasagiTipL", Vec3(-3.75f, 5.62f, 0)},
      {"JapanCherryFar", 10, 1, "Bloom_6", Vec3(0.8f, 5.9f, 0)},
      {"JapanMountainFar", 2, 1, "Shoulder", Vec3(-14, 5, 2)},
      {"JapanLantern", 8, 3, "Tassel", Vec3(0, -1.3f, 0)},
      {"JapanShoji", 14, 2, "Col_3", Vec3(0.8f, 1.5f, -0.05f)},
      {"JapanBeam", 9, 3, "Cap_3", Vec3(3, -0.5f, -0.1f)},
      {"JapanTorii", 10, 2, "PostR", Vec3(2.3f, 2.6f, 0)},
      {"JapanCherryTree", 10, 2, "Bloom_6", Vec3(0.8f, 5.9f, 0)},
      {"IndustrialChimneyFar", 6, 1, "Band_2", Vec3(0, 18, 0)},
      {"IndustrialGasHolderFar", 9, 1, "Ring", Vec3(0, 9.8f, -5.2f)},
      {"IndustrialGantryFar", 8, 1, "Hook", Vec3(2, 6.5f, 0)},
      {"IndustrialPipes", 15, 5, "Valve", Vec3(1.3f, 0, -0.4f)},
      {"IndustrialTank", 20, 5, "Rung_5", Vec3(1.17f, 3.15f, -0.88f)},
      {"IndustrialGirder", 13, 2, "Post_2", Vec3(4, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    auto t = AssetDatabase::Load<Template>(c.prop);
    ASSERT_TRUE(t);
    GameObject* go = Instantiate(*t);
    ASSERT_TRUE(go);
    Transform* node = go->transform().Find("Model");
    ASSERT_TRUE(node);
    auto* r = node->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(go->GetComponentsInChildren<Renderer>(true).size(), 1u) << "nothing drawn beside the model";
    const std::string name = c.prop;
    test::ExpectBakedLook(r, ("Prop_" + name).c_str(), c.parts, c.colours, c.part, c.at);
    ASSERT_TRUE(r);
    if (name.ends_with("Far")) {
      const std::string env = name.substr(0, name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1));
      EXPECT_EQ(r->materials[0] ? r->materials[0]->assetName() : "", env + "Background");
    }
    Destroy(go);
  }
  Step();
}

TEST_F(SceneryTest, PropsKeepTheirLookAndTheSkylineTakesTheSchemeOnEveryFloor) {
  const char* schemes[] = {"CityColorScheme", "IndustrialColorScheme", "Japan3ColorScheme"};
  for (int n = 1; n <= 24; ++n) {
    const std::string name = "Location " + std::to_string(n);
    SCOPED_TRACE(name);
    auto t = AssetDatabase::Load<Template>(name);
    ASSERT_TRUE(t);
    GameObject* go = Instantiate(*t);
    ASSERT_TRUE(go);
    Stage* stage = go->GetComponent<Stage>();
    ASSERT_TRUE(stage);
    auto scheme = AssetDatabase::Load<StageColorScheme>(schemes[static_cast<int>(stage->EnvVisualType)]);
    ASSERT_TRUE(scheme);
    Transform* props = go->transform().Find("Props");
    ASSERT_TRUE(props) << "every room is furnished";
    const auto before = MaterialsUnder(props->gameObject());
    EXPECT_FALSE(before.empty());

    scheme->Apply(*stage);

    EXPECT_EQ(MaterialsUnder(props->gameObject()), before) << "the scheme leaves the props alone";
    ASSERT_TRUE(stage->Background);
    int outlines = 0;
    for (Renderer* r : stage->Background->GetComponentsInChildren<Renderer>(true)) {
      if (r->gameObject().name == "SmokeWhiteSoft") continue;
      ASSERT_TRUE(r->sharedMaterial());
      EXPECT_EQ(r->sharedMaterial()->assetName(), scheme->BackgroundMat) << r->gameObject().name;
      ++outlines;
    }
    EXPECT_GT(outlines, 0) << "a skyline behind the windows";
    Destroy(go);
    Step();
  }
}

}  // namespace
}  // namespace kf
