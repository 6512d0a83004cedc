// The hero wears skins: the selected ones at start, a hero skin's body model
// with its own colours (which the blink still fades), a weapon skin's blade
// with its swing effect, no weapon at all, and a weapon shown for a while (the
// hammer booster's) after which the worn skin comes back.
#include "SkinsFixture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "player/AttackEnemy.h"
#include "player/Player.h"
#include "player/WeaponVFX.h"

namespace kf::test {
namespace {

// A spawned hero reads its skins from the stored selection, so a test writes Prefs before calling
// Spawn and calls the hero's own methods for later changes. The helpers then read the result from
// the scene, by the names of the body mesh and of the object in the sword slot.
class HeroSkinTest : public SkinsTest {
 protected:
  // Kes and WKatana are the starting skins; Viking and WScythe are there to change to. The last
  // argument names the model, so WKatana is seen as Weapon_Katana in the hand.
  void SetUp() override {
    SkinsTest::SetUp();
    Author("Kes", true, "Kestrel");
    Author("Viking", false, "Viking");
    Author("WKatana", true, "Katana");
    Author("WScythe", false, "Scythe");
    ASSERT_TRUE(MakeRepository({"Kes", "WKatana"}, {}));
  }
  // The frames after spawning let the hero put on its skins and the weapon's effect appear before
  // anything is checked.
  Player* Spawn() {
    Player* hero = SpawnHero(Vec3(0, 1, 0));
    Step(3);
    return hero;
  }
  static SkinnedMeshRenderer* Body(Player* hero) { return dynamic_cast<SkinnedMeshRenderer*>(hero->meshRenderer.get()); }
  // An empty slot gives an empty string. Instantiated objects carry the "(Clone)" suffix, so the
  // expected names include it.
  static std::string Weapon(Player* hero) {
    return hero->SwordSlot->childCount() ? hero->SwordSlot->GetChild(0)->gameObject().name : "";
  }
};

TEST_F(HeroSkinTest, TheHeroStartsInTheStoredSelection) {
  Prefs::SetString("CurrChSkin", "Viking");
  Prefs::SetString("CurrWSkin", "WScythe");
  Player* hero = Spawn();
  ASSERT_TRUE(hero && Body(hero));
  EXPECT_EQ(Body(hero)->sharedMesh->assetName(), "Hero_Viking");
  EXPECT_EQ(Weapon(hero), "Weapon_Scythe(Clone)");
  ASSERT_TRUE(hero->weaponVfx && hero->weaponVfx->trailPS()) << "the scythe's swing effect";
  // The attack event is raised and the effect is not started directly, so the link between the two
  // is tested as well.
  hero->AttackEnemys().PlayerAttack.Invoke();
  EXPECT_TRUE(hero->weaponVfx->trailPS()->isPlaying()) << "an attack swings the effect";
}

TEST_F(HeroSkinTest, ASkinBringsItsModelAndColoursAndTheBlinkFadesThem) {
  Player* hero = Spawn();
  ASSERT_EQ(Body(hero)->sharedMesh->assetName(), "Hero_Kestrel");
  hero->BlinkEffect(0.3f, 1.0f);
  Step(6);
  // The blink must be under way here. At a fade of 1 the comparison below would hold even if the
  // new materials ignored the blink.
  ASSERT_LT(hero->fade(), 1.0f);
  hero->ApplySkin(dynamic_cast<CharacterSkin*>(Find("Viking")));
  SkinnedMeshRenderer* body = Body(hero);
  EXPECT_EQ(body->sharedMesh->assetName(), "Hero_Viking");
  ASSERT_EQ(body->materialCount(), static_cast<int>(body->sharedMesh->materials.size()));
  for (int slot = 0; slot < body->materialCount(); ++slot) {
    const Material* m = body->MaterialForSlot(slot, body->sharedMesh.get());
    EXPECT_EQ(m->color, body->sharedMesh->materials[slot]->color) << "the Viking's own colour in slot " << slot;
    EXPECT_NEAR(m->GetFloat("_Fade"), hero->fade(), 1e-5f) << "a blink in progress carries over";
  }
  // The fade is written to the hero's own materials. Written to the mesh's shared ones, it would
  // show on everything else that uses them.
  EXPECT_NEAR(body->sharedMesh->materials[0]->GetFloat("_Fade"), 1.0f, 1e-5f) << "the shared skin stays untouched";
  Step(90);
  EXPECT_NEAR(body->MaterialForSlot(0, body->sharedMesh.get())->GetFloat("_Fade"), 1.0f, 1e-5f);
}

TEST_F(HeroSkinTest, NoWeaponSkinPutsTheWeaponAndItsEffectAway) {
  Player* hero = Spawn();
  ASSERT_EQ(Weapon(hero), "Weapon_Katana(Clone)");
  ASSERT_TRUE(hero->weaponVfx->trailPS());
  hero->ApplyWeaponSkin(nullptr);
  Step(3);
  EXPECT_EQ(hero->SwordSlot->childCount(), 0);
  EXPECT_FALSE(hero->weaponVfx->trailPS());
  EXPECT_EQ(hero->weaponVfx->weaponVFXParent->childCount(), 0);
  hero->ApplyWeaponSkin(dynamic_cast<WeaponSkin*>(Find("WScythe")));
  Step(4);
  EXPECT_EQ(Weapon(hero), "Weapon_Scythe(Clone)");
  // The count catches an old effect left under the parent, which the weapon's name alone would not
  // show.
  EXPECT_EQ(hero->weaponVfx->weaponVFXParent->childCount(), 1) << "one weapon's effect at a time";
}

TEST_F(HeroSkinTest, AWeaponShownForAWhileTakesTheSkinsEffectAwayAndTheWornSkinComesBack) {
  // The scythe is worn because it differs from the default katana. Going back to the default by
  // mistake would therefore show at the end.
  Prefs::SetString("CurrWSkin", "WScythe");
  Player* hero = Spawn();
  ASSERT_EQ(Weapon(hero), "Weapon_Scythe(Clone)");
  ASSERT_TRUE(hero->weaponVfx->trailPS());
  auto hammer = AssetDatabase::Load<Template>("HeroHammer");
  ASSERT_TRUE(hammer);
  // The hammer is displayed without being stored as the selection, which is why ShowCurrentWeapon
  // can find the scythe again.
  hero->ShowWeapon(hammer);
  Step(6);
  EXPECT_EQ(Weapon(hero), "HeroHammer(Clone)");
  EXPECT_FALSE(hero->weaponVfx->trailPS()) << "the hammer swings without the scythe's effect";
  EXPECT_EQ(hero->weaponVfx->weaponVFXParent->childCount(), 0);
  hero->ShowCurrentWeapon();
  Step(6);
  EXPECT_EQ(Weapon(hero), "Weapon_Scythe(Clone)") << "the worn skin, not the catalogue's default";
  EXPECT_TRUE(hero->weaponVfx->trailPS()) << "with its swing effect";
  EXPECT_EQ(hero->weaponVfx->weaponVFXParent->childCount(), 1);
}

}  // namespace
}  // namespace kf::test
