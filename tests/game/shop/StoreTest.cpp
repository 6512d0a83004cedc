// The store over the test-mode purchase service: each product kind grants what
// it sells, cancel and failure change nothing, a purchase is granted exactly
// once across deaths of the process and restores, and bad stored data is kept
// aside rather than los
#include <gtest/gtest.h>

#include <functional>

#include "ShopFixture.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"
#include "services/AdsComp.h"
#include "services/BoosterShopItem.h"
#include "skins/ISkinService.h"

namespace kf {
namespace {

using test::ShopTest;

// These tests act as a player and as the device's storage. A purchase goes through Buy, or through
// Tap and the store's dialog when the test has to step in between. Restart ends and starts the
// game in one go, while Quit followed by StartAgain leaves a gap in which stored values and the
// receipts file can be altered. What a purchase did is then read from the profile, the stored
// purchases, the receipts and the analytics.
class StoreTest : public ShopTest {};

// A product and the checks that hold once it was bought. The check is a callable because it must
// run after the purchase, not when the table is built.
struct ProductCase {
  const char* product;
  std::function<void()> check;
};

TEST_F(StoreTest, EachProductGrantsWhatItSellsAndIsRecordedOnce) {
  const int coins0 = 200;
  // The lambdas capture by reference and reach the fixture's members through this, so they read
  // the state left by the restart and purchase of their own round. The table can therefore be
  // built before the first Restart.
  const ProductCase cases[] = {
      {"coins_1000", [&] { EXPECT_EQ(profile.SoftCoins(), coins0 + 1000); }},
      {"hammer_3",
       [&] {
         EXPECT_EQ(Count(BoosterName::Hammer), 3) << "three separate boosters";
         EXPECT_NE(Prefs::GetString("Inventory").find("Hammer"), std::string::npos) << "stored at once";
       }},
      {"remove_ads",
       [&] {
         EXPECT_EQ(Prefs::GetString(AdsComp::RemoveAdsKey), "True");
         // A failed ASSERT here returns from the lambda alone. The loop still goes on to the
         // count, receipt and analytics checks for this product.
         ASSERT_TRUE(AdsComp::Instance);
         EXPECT_FALSE(AdsComp::Instance->InterstitialAvailable()) << "no interstitial from now on";
       }},
      {"skin_pack_cyber",
       [&] {
         Skin* cyber = SkinNamed("Cyber");
         EXPECT_TRUE(cyber->Available);
         EXPECT_TRUE(root().skinService().IsSkinInProfile("Cyber"));
         ASSERT_TRUE(root().skinService().CurrentCharacterSkin());
         EXPECT_EQ(root().skinService().CurrentCharacterSkin()->Name, "Cyber") << "a bought skin is worn at once";
         EXPECT_EQ(skinShop->CurrentCharacterSkin(), cyber) << "and shown on the shop's hero";
         EXPECT_EQ(profile.SoftCoins(), coins0 + 1000);
       }},
      {"mega_pack_1",
       [&] {
         EXPECT_EQ(root().skinService().CurrentCharacterSkin()->Name, "Cyber");
         EXPECT_EQ(profile.SoftCoins(), coins0 + 3000);
         // The pack gives three boosters of every kind, which is what separates it from hammer_3.
         for (BoosterName b : kAllBoosterNames) EXPECT_EQ(Count(b), 3) << BoosterNameText(b);
       }},
  };
  for (const ProductCase& c : cases) {
    SCOPED_TRACE(c.product);
    // Stored values and receipts both have to go before the restart. With its receipt left behind,
    // remove_ads from one round would be restored at the start of the next one.
    Prefs::DeleteAll();
    Prefs::Save();
    Files::Remove(store().receiptsPath());  // a fresh player: no receipts either
    run.stage = 3;
    profile.SetSoftCoins(coins0);
    analytics.successes.clear();
    Restart();
    // The requests are emptied at the end of a round and not beside the successes, so this also
    // catches a start that asks for a purchase by itself.
    ASSERT_EQ(analytics.requests.size(), 0u);
    Buy(c.product);
    c.check();
    EXPECT_EQ(Purchased(c.product), 1);
    EXPECT_EQ(Pending(), 0) << "the grant is confirmed to the store";
    EXPECT_EQ(analytics.requests.back(), c.product);
    ASSERT_EQ(analytics.successes.size(), 1u);
    // A success is recorded as product, currency and price, as in "coins_1000 USD 99". Cutting at
    // the first space leaves the product.
    EXPECT_EQ(analytics.successes[0].substr(0, analytics.successes[0].find(' ')), c.product);
    analytics.requests.clear();
  }
}

TEST_F(StoreTest, BuyingCoinsTwiceCountsTwoAndPaysTwice) {
  Buy("coins_1000");
  Buy("coins_1000");
  EXPECT_EQ(profile.SoftCoins(), 2000);
  EXPECT_EQ(Purchased("coins_1000"), 2);
  // Repeated purchases raise the count of one entry and do not append a second one. The exact text
  // also pins the stored format that other tests here write by hand.
  EXPECT_EQ(Prefs::GetString(Purchaser::PurchasedItemsKey), R"([{"Name":"coins_1000","Count":2}])");
  EXPECT_EQ(analytics.successes, (std::vector<std::string>{"coins_1000 USD 99", "coins_1000 USD 99"}));
}

TEST_F(StoreTest, CancelAndFailureChangeNothing) {
  struct Case {
    const char* name;
    PurchaseOutcome outcome;
    bool pressCancel;
  };
  // The first case keeps the outcome at Success, so nothing but the pressed Cancel can stop the
  // grant. The other two confirm the dialog and leave the refusal to the payment.
  for (const Case& c : {Case{"the dialog's cancel", PurchaseOutcome::Success, true},
                        Case{"a cancelled payment", PurchaseOutcome::Cancel, false},
                        Case{"a declined payment", PurchaseOutcome::Fail, false}}) {
    SCOPED_TRACE(c.name);
    store().SetOutcome(c.outcome);
    for (const char* product : {"coins_1000", "remove_ads", "mega_pack_1"}) {
      Tap(product);
      if (c.pressCancel) store().dialog()->Cancel();
      else store().dialog()->Confirm();
      Step(2);
      EXPECT_FALSE(store().dialog());
    }
    // Nothing is reset between the cases, so a grant that slipped through in one of them would
    // still show in the totals checked here.
    EXPECT_EQ(profile.SoftCoins(), 0);
    EXPECT_TRUE(purchaser->PurchasedItems().empty());
    EXPECT_TRUE(store().transactions().empty()) << "no receipt";
    EXPECT_FALSE(Prefs::HasKey(AdsComp::RemoveAdsKey));
    EXPECT_FALSE(root().skinService().IsSkinInProfile("Cyber"));
    EXPECT_TRUE(analytics.successes.empty());
  }
}

TEST_F(StoreTest, AReinstallRestoresTheNonConsumablesOnceAndNothingElse) {
  Buy("coins_5000");
  Buy("remove_ads");
  Buy("mega_pack_1");
  Buy("hammer_3");
  // 5000 from coins_5000 and 3000 from the mega pack; the other two products pay no coins.
  ASSERT_EQ(profile.SoftCoins(), 8000);
  // The player chooses another hero before reinstalling.
  root().skinService().SetCurrentCharacterSkin(dynamic_cast<CharacterSkin*>(SkinNamed("Kestrel")));

  // The stored purchases are lost here but the receipts are not, so what comes back is decided by
  // the receipts alone.
  Restart(/*reinstall=*/true);
  EXPECT_EQ(Purchased("remove_ads"), 1);
  EXPECT_EQ(Purchased("mega_pack_1"), 1);
  EXPECT_EQ(Purchased("coins_5000"), 0) << "a consumed product has no receipt";
  EXPECT_EQ(Purchased("hammer_3"), 0);
  EXPECT_EQ(profile.SoftCoins(), 3000) << "only the mega pack's coins come back";
  // Before the reinstall there were six hammers, three from the mega pack and three from hammer_3.
  EXPECT_EQ(Count(BoosterName::Hammer), 3) << "the mega pack's, not the consumed product's";
  EXPECT_EQ(Prefs::GetString(AdsComp::RemoveAdsKey), "True");
  EXPECT_EQ(root().skinService().CurrentCharacterSkin()->Name, "Cyber") << "a mega pack is equipped at once";
  // The four entries are the four purchases made above. The two products restored add none.
  EXPECT_TRUE(analytics.successes.size() == 4u) << "a restore is not reported";

  const std::string stored = Prefs::GetString(Purchaser::PurchasedItemsKey);
  // The player gets past the first-time tutorial again (while it is due, a start empties the inventory).
  Prefs::SetString("NeedFTUE", "False");
  Restart();
  // Comparing the whole stored text also catches a count that rose from 1 to 2, which the coins
  // alone might not show.
  EXPECT_EQ(Prefs::GetString(Purchaser::PurchasedItemsKey), stored) << "a second start restores nothing new";
  EXPECT_EQ(profile.SoftCoins(), 3000);
  EXPECT_EQ(Count(BoosterName::Hammer), 3);
}

TEST_F(StoreTest, APurchasePaidButNotGrantedIsGrantedAtTheNextStartOnce) {
  // The process dies between the store's success and the grant: the listener never hears of i
  Tap("coins_1000");
  // The listener has to be removed before the dialog is confirmed. The payment then succeeds and
  // leaves a receipt, but no grant follows it.
  store().SetListener(nullptr);
  store().dialog()->Confirm();
  Step();
  ASSERT_EQ(Pending(), 1) << "the receipt is kept, pending";
  ASSERT_EQ(profile.SoftCoins(), 0);

  Restart();
  EXPECT_EQ(profile.SoftCoins(), 1000);
  EXPECT_EQ(Purchased("coins_1000"), 1);
  EXPECT_EQ(Pending(), 0);
  // Unlike a restored product, a late grant is reported, because its success was not reported when
  // it was paid.
  EXPECT_EQ(analytics.successes.size(), 1u) << "reported when it is granted";
  Restart();
  EXPECT_EQ(profile.SoftCoins(), 1000) << "never twice";
}

TEST_F(StoreTest, APurchaseGrantedButNotConfirmedIsNotGrantedAgain) {
  // The process dies after the grant was stored and before the store heard it was granted.
  Buy("mega_pack_1");
  ASSERT_EQ(profile.SoftCoins(), 3000);
  // The id and the path are copied while the store is running, since they are needed after Quit to
  // edit what was stored.
  const std::string txn = store().transactions().at(0).id;
  const std::string receiptsPath = store().receiptsPath();
  Quit();
  // This line and the receipt edit below rebuild the moment between grant and confirmation: the id
  // is noted as granted, yet the receipt is not finished.
  Prefs::SetString(StorePurchaser::GrantedTransactionsKey, "[\"" + txn + "\"]");
  Prefs::Save();
  std::string receipts = *Files::ReadAll(receiptsPath);
  // The number is taken from the enum, so the search text follows the value that the file holds
  // for a finished transaction.
  const std::string finished = "\"state\":" + std::to_string(int(LocalPurchases::TransactionState::Finished));
  // Without a match, find returns npos and the replace below would throw std::out_of_range. The
  // assertion stops first and prints the file.
  ASSERT_NE(receipts.find(finished), std::string::npos) << receipts;
  receipts.replace(receipts.find(finished), finished.size(), "\"state\":0");
  ASSERT_TRUE(Files::Replace(receiptsPath, receipts));

  StartAgain();
  // A second grant would make this 6000.
  EXPECT_EQ(profile.SoftCoins(), 3000);
  EXPECT_EQ(Purchased("mega_pack_1"), 1);
  EXPECT_EQ(Pending(), 0) << "confirmed at last";
  EXPECT_EQ(Prefs::GetString(StorePurchaser::GrantedTransactionsKey), "[]") << "the id is no longer needed";
}

TEST_F(StoreTest, TwoActiveCopiesOfAnItemGrantNothingAndKeepThePurchasePending) {
  GameObject* tile = &ButtonFor("coins_1000")->gameObject();
  GameObject* item = &tile->transform().parent()->gameObject();
  GameObject* copy = Instantiate(*item, item->transform().parent());
  // The copy joins the list the purchaser holds, so a lookup by name meets two active items and
  // cannot tell which one was sold.
  purchaser->_shopItems.push_back(Ref<GameObject>(copy));
  Step();
  LogCapture log;
  Buy("coins_1000");
  EXPECT_EQ(profile.SoftCoins(), 0);
  EXPECT_EQ(Purchased("coins_1000"), 0);
  // The player has paid, so the refused grant must leave the receipt open. Confirming it would
  // lose the purchase.
  EXPECT_EQ(Pending(), 1) << "delivered again at the next start";
  EXPECT_TRUE(log.Contains("2 active shop items are named \"coins_1000\""));
}

TEST_F(StoreTest, AnOfferNoLongerShownIsStillGrantedWhenItsPurchaseArrivesLate) {
  // Paid for the first mega pack, then the process died; the shop now shows another pack.
  Tap("mega_pack_1");
  store().SetListener(nullptr);
  store().dialog()->Confirm();
  Step();
  Quit();
  // The stored list names the pack with a count of 0, so the late grant has to raise that to 1.
  Prefs::SetString(Purchaser::PurchasedItemsKey, R"([{"Name":"mega_pack_1","Count":0}])");
  Prefs::Save();
  StartAgain();
  EXPECT_EQ(profile.SoftCoins(), 3000);
  EXPECT_EQ(Purchased("mega_pack_1"), 1);
  EXPECT_EQ(Pending(), 0);
}

TEST_F(StoreTest, UnreadableStoredPurchasesAreKeptAsideAndTheReceiptsRestoreThem) {
  Buy("remove_ads");
  Quit();
  // This cannot be parsed: the array is never closed, and the name is a number. The same text is
  // expected back unchanged under the other key.
  Prefs::SetString(Purchaser::PurchasedItemsKey, "[{\"Name\": 3}");
  Prefs::Save();
  // The capture starts before the game does, because the message is written while the stored
  // purchases are read at the start.
  LogCapture log;
  StartAgain();
  EXPECT_TRUE(log.Contains("the stored purchases cannot be read"));
  EXPECT_EQ(Prefs::GetString(Purchaser::UnreadableItemsKey), "[{\"Name\": 3}");
  EXPECT_EQ(Purchased("remove_ads"), 1) << "restored from its receipt";
}

TEST_F(StoreTest, ACountPastThirtyTwoBitsIsNotReadAsAnotherNumber) {
  Buy("remove_ads");
  Quit();
  // 2^32 + 1 would read as 1 if it were cut to 32 bits.
  const std::string stored = R"([{"Name":"remove_ads","Count":4294967297}])";
  Prefs::SetString(Purchaser::PurchasedItemsKey, stored);
  Prefs::Save();
  LogCapture log;
  StartAgain();
  EXPECT_TRUE(log.Contains("the stored purchases cannot be read"));
  EXPECT_EQ(Prefs::GetString(Purchaser::UnreadableItemsKey), stored) << "kept whole";
  // A count cut to 32 bits would also give 1 here, so this check cannot tell the two apart. The
  // log message and the text kept aside do that.
  EXPECT_EQ(Purchased("remove_ads"), 1) << "restored from its receipt";
}

TEST_F(StoreTest, AnUnreadableReceiptsFileIsMovedAsideNotOverwritten) {
  ASSERT_TRUE(Files::WriteAll(store().receiptsPath(), "{not json"));
  LogCapture log;
  Restart();
  EXPECT_TRUE(log.Contains("the receipts file"));
  // This has to be checked before the next purchase, which puts a receipts file at the same path
  // again.
  EXPECT_FALSE(Files::Exists(store().receiptsPath()));
  Buy("coins_1000");
  EXPECT_EQ(profile.SoftCoins(), 1000) << "the store goes on without the old receipts";
}

TEST_F(StoreTest, ABoosterItemOfAnUnknownKindGrantsNothing) {
  auto* item = Create("Odd")->AddComponent<BoosterShopItem>();
  item->Name = "odd";
  item->BoosterName = static_cast<BoosterName>(7);
  item->Amount = 2;
  LogCapture log;
  // The item is called directly, with no dialog or receipt involved, so its return value is the
  // whole result.
  EXPECT_FALSE(item->Buy({}));
  EXPECT_TRUE(log.Contains(BoosterShopItem::UnknownKindError));
  // The kind is still the unknown one. The failure above therefore comes from having boosters to
  // grant, not from the kind being checked on its own.
  item->Amount = 0;
  EXPECT_TRUE(item->Buy({})) << "an amount of 0 grants nothing and cannot fail";
  for (BoosterName b : kAllBoosterNames) EXPECT_EQ(Count(b), 0);
}

}  // namespace
}  // namespace kf
