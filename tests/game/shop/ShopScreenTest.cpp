// The shop window: which mega pack, skin offer and remove-ads or free-coins
// slot it shows, before the first frame and after each purchase, the free
// coins for an advertisement, and the menu buttons that open it.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "economy/BoostersMenuUI.h"
#include "platform/ui/Text.h"

namespace kf {
namespace {

using test::ShopTest;

// Looks at which objects ShopUI switches on in its slots, and drives the changes through the
// fixture's purchase flow or directly through the skin service. A purchase refreshes the slots by
// itself, while a skin added through Own needs an explicit update call. The free-coins tests swap
// in an advertisement panel that either rewards or dismisses at once, and the last test follows
// the buttons that open and close the window.
class ShopScreenTest : public ShopTest {
 protected:
  // Reads each object's own active flag, so the choice can be checked while the shop window around
  // it is closed. Empty references are skipped and the sequence order is kept.
  std::vector<std::string> Shown(const std::vector<Ref<GameObject>>& sequence) {
    std::vector<std::string> names;
    for (auto& go : sequence)
      if (go && go->activeSelf()) names.push_back(go->name);
    return names;
  }
  void Own(const char* skin) { root().skinService().AddSkinInProfile(skin); }
};

TEST_F(ShopScreenTest, TheFirstMegaPackNotBoughtIsOfferedAndTheLastOnceAllAre) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Shown(shop->_megaPackSequence), V{"mega_pack_1"});
  Buy("mega_pack_1");
  EXPECT_EQ(Shown(shop->_megaPackSequence), V{"mega_pack_2"}) << "refreshed after the purchase";
  Buy("mega_pack_2");
  Buy("mega_pack_3");
  EXPECT_EQ(Shown(shop->_megaPackSequence), V{"mega_pack_3"});
  // Prefs and receipts survive this restart, so the new shop must work out the last pack from what
  // was stored.
  Restart();
  EXPECT_EQ(Shown(shop->_megaPackSequence), V{"mega_pack_3"}) << "chosen again before the first frame";
}

TEST_F(ShopScreenTest, TheFirstSkinOfferWhoseSkinIsNotOwnedIsShown) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Shown(shop->_skinShopItemsSequence), V{"skin_pack_cyber"});
  Own("Cyber");
  shop->UpdateSkinShopItemsVisibility();
  EXPECT_EQ(Shown(shop->_skinShopItemsSequence), V{"skin_pack_plasma"});
  Own("Plasma");
  shop->UpdateSkinShopItemsVisibility();
  EXPECT_EQ(Shown(shop->_skinShopItemsSequence), V{"skin_pack_plasma"}) << "all owned: the last";
}

TEST_F(ShopScreenTest, FreeCoinsTakeTheRemoveAdsSlotOnceRemoveAdsIsBought) {
  GameObject* freeCoins = &shop->_coinsForAdsBtn->gameObject();
  EXPECT_TRUE(shop->_removeAdsShopItem->activeSelf());
  EXPECT_FALSE(freeCoins->activeSelf());
  Buy("remove_ads");
  EXPECT_FALSE(shop->_removeAdsShopItem->activeSelf());
  EXPECT_TRUE(freeCoins->activeSelf());
  EXPECT_EQ(shop->_coinsForAdsText->text, "+50") << "the label's format \"+{Coins}\"";
}

TEST_F(ShopScreenTest, AWatchedAdvertisementGivesTheFreeCoinsOnceAndADismissedOneNothing) {
  test::RewardingAds ads;
  services().Override<IAdPanel>(&ads);
  Buy("remove_ads");  // the free coins take its slot
  shop->_coinsForAdsBtn->Press();
  EXPECT_EQ(ads.placements, std::vector<std::string>{"free_shop_coin"});
  EXPECT_EQ(profile.SoftCoins(), 50);
  EXPECT_EQ(ads.hides, 1) << "the waiting panel closes";
  // The panel now calls dismiss instead of reward: the balance stays at 50, yet the hide count
  // still rises to 2.
  ads.watch = false;
  shop->_coinsForAdsBtn->Press();
  EXPECT_EQ(profile.SoftCoins(), 50);
  EXPECT_EQ(ads.hides, 2);
}

TEST_F(ShopScreenTest, TheLabelFormatReplacesCoins) {
  EXPECT_EQ(ShopUI::CoinsLabel("+{Coins}", 50), "+50");
  // An empty format falls back to the bare number, so the label is never blank.
  EXPECT_EQ(ShopUI::CoinsLabel("", 75), "75");
  EXPECT_EQ(ShopUI::CoinsLabel("{Coins} / {Coins}", 5), "5 / 5");
}

TEST_F(ShopScreenTest, TheShopButtonAndTheBoosterCountersOpenTheShopAndTheSkinShopClosesIt) {
  EXPECT_FALSE(shop->ShopShown());
  shop->_shopBtn->Press();
  EXPECT_TRUE(shop->ShopShown());
  shop->_closeShopBtn->Press();
  EXPECT_FALSE(shop->ShopShown());
  auto* counters = FindObjectOfType<BoostersMenuUI>(true);
  ASSERT_TRUE(counters);
  for (auto* b : {counters->_hammerBtn.get(), counters->_medKitBtn.get(), counters->_shieldBtn.get()}) {
    // Closed before every press, so each counter has to open the shop itself and cannot pass on
    // the previous one's effect.
    shop->HideShop();
    b->Button->Press();
    EXPECT_TRUE(shop->ShopShown());
  }
  skinShop->OpenHeroesSkinShop();
  EXPECT_FALSE(shop->ShopShown()) << "the skin shop hides the shop";
}

}  // namespace
}  // namespace kf
