// Every authored floor under its environment's colour scheme, as a level shows it: the room's
// props keep their own materials (repainted flat they would no longer tell the place), the
// skyline takes the scheme's background material but for its haze, and every room is
// furnished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "core/Stage.h"
#include "core/StageColorScheme.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Objects.h"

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
