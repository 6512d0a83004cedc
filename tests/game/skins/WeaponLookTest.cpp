// The weapons' looks as the hero holds them: every weapon skin and the hammer
// booster draw their blade (and glow) from one model of the engine's own shapes,
// each colour in its slot, parts where they were authored; the glow keeps its
// late sorting order and casts no shadow; the reward panel's outline reaches
// every colour of the look, not only its first.
#include <gtest/gtest.h>

#include <string>

#include "BakedLook.h"
#include "GameTest.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/scene/Objects.h"
#include "platform/scene/Transform.h"
#include "platform/ui/ModelPreview.h"

namespace kf::test {
namespace {

class WeaponLookTest : public GameTest {
 protected:
  GameObject* Make(const std::string& name) {
    auto t = AssetDatabase::Load<Template>(name);
    return t ? Instantiate(*t) : nullptr;
  }
  static MeshRenderer* LookOn(GameObject& weapon, const char* child) {
    Transform* node = weapon.transform().Find(child);
    return node ? node->gameObject().GetComponent<MeshRenderer>() : nullptr;
  }
};

TEST_F(WeaponLookTest, EveryWeaponIsOneModelOfEngineShapesAndItsGlowAnotherDrawnLast) {
  struct Case {
    const char* weapon;
    const char* look;
    std::size_t parts, colours;
    const char* part;
    Vec3 at;
    const char* glow;  // null: no glow
    std::size_t glowParts;
  };
  const Case cases[] = {
      {"Weapon_Katana", "WeaponLook_Katana", 3, 3, "Blade", Vec3(0, 0.48f, 0), "WeaponGlow_Katana", 1},
      {"Weapon_Broadsword", "WeaponLook_Broadsword", 6, 3, "Tip", Vec3(0, 1.02f, 0), "WeaponGlow_Broadsword", 1},
      {"Weapon_Axe", "WeaponLook_Axe", 5, 3, "Head", Vec3(0.14f, 0.68f, 0), "WeaponGlow_Axe", 1},
      {"Weapon_Scythe", "WeaponLook_Scythe", 5, 3, "Blade3", Vec3(0.48f, 0.84f, 0), "WeaponGlow_Scythe", 1},
      {"Weapon_Plasma", "WeaponLook_Plasma", 3, 3, "Core", Vec3(0, 0.56f, 0), "WeaponGlow_Plasma", 2},
      {"Weapon_Trident", "WeaponLook_Trident", 5, 3, "Left", Vec3(-0.11f, 1.14f, 0), "WeaponGlow_Trident", 1},
      {"HeroHammer", "WeaponLook_Hammer", 4, 3, "BandLeft", Vec3(-0.17f, 0.66f, 0), nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    GameObject* weapon = Make(c.weapon);
    ASSERT_TRUE(weapon);
    MeshRenderer* look = LookOn(*weapon, "Model");
    ExpectBakedLook(look, c.look, c.parts, c.colours, c.part, c.at);
    ASSERT_TRUE(look);
    EXPECT_TRUE(look->castShadows) << "the blade throws its shadow";
    EXPECT_EQ(look->sortingOrder, 0);
    int renderers = 0;
    for (MeshRenderer* r : weapon->GetComponentsInChildren<MeshRenderer>(true)) renderers += r != nullptr;
    EXPECT_EQ(renderers, c.glow ? 2 : 1) << "the look and its glow, nothing drawn beside them";
    if (c.glow) {
      MeshRenderer* glow = LookOn(*weapon, "Glow");
      ASSERT_TRUE(glow && glow->mesh.model());
      EXPECT_EQ(glow->mesh.model()->assetName(), c.glow);
      EXPECT_EQ(glow->mesh.model()->parts.size(), c.glowParts);
      EXPECT_EQ(glow->sortingOrder, kPreviewGlowSortingOrder) << "the glow stays over the swing trail";
      EXPECT_FALSE(glow->castShadows) << "light casts no shadow";
    }
    Destroy(weapon);
  }
  Step();
}

// The reward panel and the shop outline the weapon they show: every skin colour of its look (the blade,
// grip and guard are slots of one renderer now), on the preview's own copies, never the shared material.
TEST_F(WeaponLookTest, ThePreviewOutlinesEveryColourOfTheLookAndLeavesTheSharedOnesAlone) {
  GameObject* weapon = Make("Weapon_Broadsword");
  ASSERT_TRUE(weapon);
  MeshRenderer* look = LookOn(*weapon, "Model");
  ASSERT_TRUE(look && look->materials.size() == 3u);
  const auto shared = look->sharedMaterials();
  const float authored = shared[1]->GetFloat(kPreviewOutlineProperty);
  OutlinePreviewWeapon(*weapon, 0.07f);
  const auto shown = look->sharedMaterials();
  ASSERT_EQ(shown.size(), 3u);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(shared[i]->assetName());
    EXPECT_FLOAT_EQ(shown[i]->GetFloat(kPreviewOutlineProperty), 0.07f) << "slot " << i << " is not outlined";
    EXPECT_NE(shown[i].get(), shared[i].get()) << "the shared material would outline the hero's weapon too";
  }
  EXPECT_FLOAT_EQ(shared[1]->GetFloat(kPreviewOutlineProperty), authored);
  MeshRenderer* glow = LookOn(*weapon, "Glow");
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->sortingOrder, kPreviewGlowSortingOrder);
}

}  // namespace
}  // namespace kf::test
