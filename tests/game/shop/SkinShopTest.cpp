// The skin shop: pages, arrows and swipes, the cells' states and the three
// ways to unlock a skin, the selection and the preview, the camera re-centre.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "skins/AfterSkinRewardUI.h"
#include "skins/ISkinService.h"
#include "ui/HeroSkinUI.h"
#include "ui/MenuUI.h"
#include "ui/WeaponSkinUI.h"

namespace kf {
namespace {

using test::ShopTest;

// Drives the skin shop as a player would, with pointer presses, arrows and cell buttons, and
// checks that the cells, the skin service, the hero and the preview agree afterwards. Drag feeds a
// press and a release to the hero page's pointer handler, which turns a page or reports a tap
// depending on the distance. Unlocking by coins or advertisements also equips and selects the skin
// and opens the reward panel. The last tests cover the preview camera and the menu camera.
class SkinShopTest : public ShopTest {
 protected:
  // The base set-up has to come first, because it builds the menu and fills in skinShop.
  void SetUp() override {
    ShopTest::SetUp();
    skinShop->OpenHeroesSkinShop();
    Step(30);  // the window has popped in
  }
  // Serves hero and weapon cells alike. Cells without a skin are passed over, and the result is
  // null when no cell shows the named skin.
  template <class Cell>
  Cell* CellOf(const std::vector<Ref<Cell>>& cells, const std::string& skin) {
    for (auto& c : cells)
      if (c && c->CellSkin() && c->CellSkin()->Name == skin) return c.get();
    return nullptr;
  }
  HeroSkinUI* Hero(const std::string& skin) { return CellOf(skinShop->heroSkinsUI, skin); }
  WeaponSkinUI* Weapon(const std::string& skin) { return CellOf(skinShop->weaponSkinsUI, skin); }
  // A press at the middle of the hero page area, moved by (dx, dy) of the screen width, released.
  void Drag(PointerHandler<HeroSkinUI>& h, float dx, float dy, glm::vec2 from) {
    PointerEventData d;
    d.position = from;
    h.OnPointerDown(d);
    // Both axes are scaled by the screen width, so equal fractions are equal distances: on a
    // screen 2160 wide, 0.05 is 108 pixels either way.
    d.position = from + glm::vec2(dx, dy) * static_cast<float>(Screen::width());
    h.OnPointerUp(d);
  }
  glm::vec2 Centre(GameObject& go) { return go.GetComponent<RectTransform>()->screenCenter(); }
  // Judges a list by its first object only, including whether its parents are active. An empty
  // list counts as not active.
  bool Active(const std::vector<Ref<GameObject>>& v) { return !v.empty() && v[0] && v[0]->activeInHierarchy(); }
};

TEST_F(SkinShopTest, SwipesTurnPagesOnlyWhileThereIsAPageToTurnTo) {
  auto& h = *skinShop->HeroPointerHandler;
  const glm::vec2 mid = Centre(h.gameObject());
  ASSERT_EQ(skinShop->heroCurrentPageIdx, 0);
  // Clicks are compared with this starting count, so sounds played before the swipes do not
  // matter. A swipe with no page to turn to must add none.
  const int clicks0 = clicks.clicks;
  Drag(h, -0.05f, 0, mid);  // the finger moves left: the next page
  EXPECT_EQ(skinShop->heroCurrentPageIdx, 1);
  EXPECT_EQ(clicks.clicks, clicks0 + 1);
  Drag(h, -0.05f, 0, mid);  // already the last page
  EXPECT_EQ(skinShop->heroCurrentPageIdx, 1);
  EXPECT_EQ(clicks.clicks, clicks0 + 1);
  Drag(h, 0.05f, 0, mid);
  EXPECT_EQ(skinShop->heroCurrentPageIdx, 0);
  Drag(h, 0, 0.05f, mid);  // straight down: counts as towards the next page
  EXPECT_EQ(skinShop->heroCurrentPageIdx, 1);
}

TEST_F(SkinShopTest, AShortMovementIsATapOnTheCellUnderTheFinger) {
  auto& h = *skinShop->HeroPointerHandler;
  HeroSkinUI* kestrel = Hero("Kestrel");
  std::vector<HeroSkinUI*> taps;
  h.OnTap.Add([&](HeroSkinUI* c) { taps.push_back(c); });
  // A movement of 0.03 of the width is still a tap, while the 0.05 used for swipes turns the page.
  // The press begins at the cell's centre, so that cell is the one reported.
  Drag(h, -0.03f, 0, Centre(kestrel->gameObject()));
  EXPECT_EQ(taps, std::vector<HeroSkinUI*>{kestrel});
  EXPECT_EQ(skinShop->heroCurrentPageIdx, 0) << "no swipe";
}

TEST_F(SkinShopTest, ArrowsShowWhereThereIsAPageToGoTo) {
  EXPECT_FALSE(Active(skinShop->leftArrowsHeroSkins));
  EXPECT_TRUE(Active(skinShop->rightArrowsHeroSkins));
  skinShop->rightArrowsHeroSkins[0]->GetComponent<Button>()->Press();
  EXPECT_EQ(skinShop->heroCurrentPageIdx, 1);
  EXPECT_TRUE(Active(skinShop->leftArrowsHeroSkins));
  EXPECT_FALSE(Active(skinShop->rightArrowsHeroSkins));
  // Icons follow the page index: on page 1 the second icon has the active colour and the first the
  // inactive one.
  EXPECT_EQ(skinShop->heroPagesIcon()[1]->GetComponent<Graphic>()->color, skinShop->activePageIconColor);
  EXPECT_EQ(skinShop->heroPagesIcon()[0]->GetComponent<Graphic>()->color, skinShop->inactivePageIconColor);
  skinShop->SetHeroCurrentPage(5);
  EXPECT_EQ(skinShop->heroCurrentPageIdx, 1) << "out of range: ignored";
}

TEST_F(SkinShopTest, TheBuyButtonTellsAtOnceWhetherThePlayerCanPay) {
  HeroSkinUI* ronin = Hero("Ronin");
  ASSERT_EQ(ronin->CellSkin()->Price, 500);
  // One coin short of the price. No frame is stepped between setting the balance and reading the
  // colour, so the button must react to the balance change itself.
  profile.SetSoftCoins(499);
  EXPECT_TRUE(ronin->buyButton->gameObject().activeSelf());
  EXPECT_EQ(ronin->buyButtonGraphics[0]->color, ronin->buyButtonInactiveColor);
  EXPECT_EQ(ronin->_skinPriceText->text, "500");
  ronin->buyButton->Press();
  EXPECT_EQ(profile.SoftCoins(), 499) << "not enough coins: nothing happens";
  profile.SetSoftCoins(500);
  // Exactly the price is enough, so the comparison with the balance includes equality.
  EXPECT_EQ(ronin->buyButtonGraphics[0]->color, ronin->buyButtonActiveColor);
}

TEST_F(SkinShopTest, ThreeAdvertisementsUnlockAHeroAndEveryViewIsKept) {
  test::RewardingAds ads;
  services().Override<IAdPanel>(&ads);
  HeroSkinUI* knight = Hero("Knight");
  ASSERT_TRUE(knight->CellSkin()->ForAds);
  EXPECT_EQ(knight->adsViewCountText->text, "0/3");
  knight->skinForAdsButton->Press();
  EXPECT_EQ(knight->adsViewCountText->text, "1/3");
  // The stored text must hold the count while the skin is still unavailable, so that progress
  // towards the third view is not lost when the game closes.
  EXPECT_NE(Prefs::GetString("skinsdata").find(R"("Name":"Knight","Available":false,"Skipped":false,"AdsViewCount":1)"),
            std::string::npos) << "a view is stored at once";
  knight->skinForAdsButton->Press();
  EXPECT_EQ(knight->adsViewCountText->text, "2/3");
  EXPECT_FALSE(AfterSkinRewardUI::Instance->PanelShown());
  knight->skinForAdsButton->Press();
  // One request per press, all under the same placement, so no view was counted without an
  // advertisement.
  EXPECT_EQ(ads.placements, std::vector<std::string>(3, "RewardAds_AdsSkin"));
  EXPECT_TRUE(knight->CellSkin()->Available);
  EXPECT_TRUE(root().skinService().IsSkinInProfile("Knight")) << "owned, so it is kept";
  EXPECT_EQ(root().skinService().CurrentCharacterSkin()->Name, "Knight");
  EXPECT_TRUE(knight->selected());
  EXPECT_FALSE(knight->skinForAdsButton->gameObject().activeSelf());
  ASSERT_TRUE(AfterSkinRewardUI::Instance->PanelShown());
  EXPECT_EQ(AfterSkinRewardUI::Instance->headerText->text, "NEW HERO UNLOCK");
  EXPECT_FALSE(skinShop->_shopHeroParent->activeSelf()) << "the shop's preview makes way for the panel's";
  // Closing the panel has to bring the shop's preview back, or the skin shop would stay without
  // its hero.
  AfterSkinRewardUI::Instance->HidePanel();
  EXPECT_TRUE(skinShop->_shopHeroParent->activeSelf());
}

TEST_F(SkinShopTest, BuyingAWeaponForCoinsPaysOnceEquipsAndSelectsIt) {
  skinShop->OpenWeaponsSkinShop();
  Step();  // the weapon cells, hidden until now, take their first frame
  WeaponSkinUI* sword = Weapon("Broadsword");
  const int price = sword->CellSkin()->Price;
  // The extra 100 makes the charge exact to check: whatever the price is, 100 must remain after
  // one purchase.
  profile.SetSoftCoins(price + 100);
  sword->buyButton->Press();
  EXPECT_EQ(profile.SoftCoins(), 100);
  sword->buyButton->Press();
  EXPECT_EQ(profile.SoftCoins(), 100) << "owned: not paid twice";
  EXPECT_TRUE(sword->selected());
  EXPECT_FALSE(Weapon("Katana")->selected());
  EXPECT_EQ(root().skinService().CurrentWeaponSkin()->Name, "Broadsword");
  // The same skin object is expected, not just an equal name, so the shop's selection and the cell
  // cannot drift apart.
  EXPECT_EQ(skinShop->CurrentWeaponSkin(), sword->CellSkin());
  EXPECT_EQ(AfterSkinRewardUI::Instance->headerText->text, "NEW WEAPON UNLOCK");
  Step(3);  // the preview's weapon is swapped over two frames
  // Exactly one child means the previous weapon has left the slot. A count taken too early could
  // see the swap half done.
  ASSERT_EQ(skinShop->weaponSlot->childCount(), 1);
  EXPECT_NE(skinShop->weaponSlot->GetChild(0)->gameObject().name.find("Broadsword"), std::string::npos);
}

TEST_F(SkinShopTest, TappingALockedCellChangesNothingAndAnUnlockedOneSelectsIt) {
  HeroSkinUI* ronin = Hero("Ronin");
  ronin->Button->Press();
  EXPECT_FALSE(ronin->selected());
  EXPECT_EQ(root().skinService().CurrentCharacterSkin()->Name, "Kestrel");
  // Unlocked directly, without paying, so that the second press tests selection alone.
  ronin->CellSkin()->Available = true;
  ronin->Button->Press();
  EXPECT_TRUE(ronin->selected());
  EXPECT_FALSE(Hero("Kestrel")->selected());
  EXPECT_EQ(root().skinService().CurrentCharacterSkin()->Name, "Ronin");
  auto* body = dynamic_cast<SkinnedMeshRenderer*>(hero->meshRenderer.get());
  EXPECT_EQ(body->sharedMesh->assetName(), "Hero_Ronin") << "the hero wears it";
  EXPECT_EQ(skinShop->heroRender->sharedMesh->assetName(), "Hero_Ronin") << "and so does the preview";
  // The preview's outline is its own: every slot is a copy, never the model's material the stages draw.
  const auto& modelSlots = skinShop->heroRender->sharedMesh->materials;
  const auto previewSlots = skinShop->heroRender->sharedMaterials();
  // Equal counts are required before the loop, since it indexes both lists with the same slot
  // number.
  ASSERT_EQ(previewSlots.size(), modelSlots.size());
  ASSERT_FALSE(previewSlots.empty());
  for (std::size_t i = 0; i < previewSlots.size(); ++i) {
    ASSERT_TRUE(previewSlots[i]);
    // Different pointers show that each slot is a copy; writing the outline to a shared material
    // would change it for everything else drawn with it.
    EXPECT_NE(previewSlots[i], modelSlots[i]) << "slot " << i;
    EXPECT_FLOAT_EQ(previewSlots[i]->GetFloat("_Outline"), skinShop->heroMatOutline) << "slot " << i;
  }
}

TEST_F(SkinShopTest, ThePreviewDrawsIntoItsAreaOnlyWhileNothingCoversTheSkinShop) {
  Camera* cam = skinShop->previewCamera.get();
  ASSERT_TRUE(cam);
  EXPECT_TRUE(cam->isActiveAndEnabled());
  glm::vec2 c[4];
  skinShop->previewArea->GetScreenCorners(c);
  // The viewport is a fraction of the screen: an area from 540 to 1620 on a screen 2160 wide gives
  // x 0.25 and width 0.5. Corners 0 and 2 lie on opposite sides, so their difference in x is the
  // width.
  EXPECT_NEAR(cam->rect.x, c[0].x / Screen::width(), 1e-3f) << "the camera's viewport is the preview area";
  EXPECT_NEAR(cam->rect.z, (c[2].x - c[0].x) / Screen::width(), 1e-3f);
  shop->ShowShop();  // a skin cell's store button opens the shop over it
  // The camera's state is checked after a frame has run, here and after each later change.
  Step();
  EXPECT_FALSE(cam->isActiveAndEnabled());
  shop->HideShop();
  Step();
  EXPECT_TRUE(cam->isActiveAndEnabled());
  skinShop->CloseSkinShop();
  Step();
  EXPECT_FALSE(cam->isActiveAndEnabled());
}

TEST_F(SkinShopTest, TheMenuCameraIsRecentredOnTheCanvasWidth) {
  MenuUI* menu = MenuUI::Instance;
  ASSERT_TRUE(menu);
  GameObject* camGo = Create("UiCamera");
  auto* cam = camGo->AddComponent<Camera>();
  // Starts well away from the expected x, with distinct y and z, so the test can tell that x was
  // moved and the other two were left alone.
  camGo->transform().SetLocalPosition(Vec3(5, 2, -3));
  menu->_uiCamera = Ref<Camera>(cam);
  menu->_canvas = Ref<Canvas>(menu->gameObject().GetComponent<Canvas>());
  Screen::SetSize(2160, 1080);
  // A frame runs between the new screen size and the resize call, so the layout can take in the
  // new size before the camera is placed.
  Step();
  skinShop->OnWindowResized();
  EXPECT_NEAR(camGo->transform().localPosition().x, 0.24f, 1e-4f);
  EXPECT_EQ(camGo->transform().localPosition().y, 2);
  EXPECT_EQ(camGo->transform().localPosition().z, -3);
}

}  // namespace
}  // namespace kf
