// The purchase service in test mode: its catalogue, its dialog, the outcome
// setting, and receipts that outlive the service (a new run reads them) and
// keep a paid transaction pending until it is confirmed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "TestEngine.h"
#include "platform/services/LocalPurchases.h"
#include "platform/storage/Files.h"

namespace kf {
namespace {

// Writes each result as one line of text, a failure with the number of its reason, so a test can
// compare the whole sequence at once.
struct Recorder final : PurchaseListener {
  std::vector<std::string> calls;
  void OnPurchaseCompleted(const StoreTransaction& t) override { calls.push_back("paid " + t.productId); }
  void OnPurchaseFailed(const std::string& id, PurchaseFailure why) override {
    calls.push_back("failed " + id + " " + std::to_string(static_cast<int>(why)));
  }
};

class PurchasesTest : public test::EngineTest {
 protected:
  // The receipts file lies in the data folder. Its temporary folder lasts for the whole test, so a
  // second service started in the same test finds what the first one wrote.
  void SetUp() override {
    test::EngineTest::SetUp();
    ASSERT_TRUE(DataFolder::Init(dir.path.string()));
  }
  // The listener is set before Initialize. The caller owns the service and can end a "run" by
  // letting it go.
  std::unique_ptr<LocalPurchases> Start() {
    auto s = std::make_unique<LocalPurchases>();
    s->SetListener(&rec);
    s->Initialize();
    return s;
  }
  // Goes through a whole purchase: one frame for the dialog, the confirmation, one frame for the
  // result. Confirming does not guarantee a sale, as the outcome setting still decides. A purchase
  // that opens no dialog, such as one already owned, passes through without a confirmation.
  void Buy(LocalPurchases& s, const std::string& id) {
    s.Purchase(id);
    Step();
    if (s.dialog()) s.dialog()->Confirm();
    Step();
  }
  // Gives a pointer into the list passed in, not a copy, or null when no product has the id.
  const StoreProduct* Product(const std::vector<StoreProduct>& all, const std::string& id) {
    for (auto& p : all)
      if (p.id == id) return &p;
    return nullptr;
  }
  test::TempDir dir;
  Recorder rec;
};

TEST_F(PurchasesTest, TheCatalogueListsTheProductsWithTheirPricesOnceInitialised) {
  LocalPurchases s;
  EXPECT_TRUE(s.Products().empty());
  s.Initialize();
  const auto products = s.Products();
  const StoreProduct* coins = Product(products, "coins_1000");
  ASSERT_TRUE(coins);
  EXPECT_EQ(coins->kind, ProductKind::Consumable);
  EXPECT_EQ(coins->priceText, "$0.99");
  EXPECT_EQ(coins->currency, "USD");
  EXPECT_FALSE(coins->hasReceipt);
  ASSERT_TRUE(Product(products, "remove_ads"));
  EXPECT_EQ(Product(products, "remove_ads")->kind, ProductKind::NonConsumable);
}

TEST_F(PurchasesTest, APaidTransactionStaysPendingAcrossRunsUntilConfirmed) {
  {
    // This service ends with the block, so the next one can know of the purchase only from the
    // receipts file.
    auto s = Start();
    Buy(*s, "remove_ads");
    EXPECT_EQ(rec.calls, std::vector<std::string>{"paid remove_ads"});
    EXPECT_TRUE(Product(s->Products(), "remove_ads")->pending);
  }
  // Empties the record, so the next "paid" can only come from the second service.
  rec.calls.clear();
  auto s = Start();  // the next run
  const StoreProduct* p = Product(s->Products(), "remove_ads");
  EXPECT_TRUE(p->hasReceipt && p->pending);
  s->DeliverPendingPurchases();
  EXPECT_EQ(rec.calls, std::vector<std::string>{"paid remove_ads"}) << "delivered again";
  // Confirming ends the repeated deliveries: the DeliverPendingPurchases after it must report
  // nothing.
  ASSERT_TRUE(s->ConfirmPurchase(s->transactions().at(0).id));
  rec.calls.clear();
  s->DeliverPendingPurchases();
  EXPECT_TRUE(rec.calls.empty());
  p = Product(s->Products(), "remove_ads");
  EXPECT_TRUE(p->hasReceipt && !p->pending) << "a bought non-consumable keeps its receipt";
  Buy(*s, "remove_ads");
  EXPECT_EQ(rec.calls, std::vector<std::string>{"failed remove_ads " + std::to_string(int(PurchaseFailure::AlreadyOwned))})
      << "never sold twice";
}

TEST_F(PurchasesTest, AConfirmedConsumableIsConsumedAndCanBeBoughtAgain) {
  auto s = Start();
  Buy(*s, "coins_1000");
  ASSERT_TRUE(s->ConfirmPurchase(s->transactions().at(0).id));
  // Confirming a consumable drops its receipt, whereas a non-consumable keeps it. That is what
  // lets the second purchase go through.
  EXPECT_FALSE(Product(s->Products(), "coins_1000")->hasReceipt);
  Buy(*s, "coins_1000");
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"paid coins_1000", "paid coins_1000"}));
  // The consumed transaction stays in the list beside the new one, and the new one must get an id
  // of its own.
  EXPECT_NE(s->transactions().at(0).id, s->transactions().at(1).id);
}

TEST_F(PurchasesTest, TheOutcomeSettingAndTheCancelButtonDecideHowTheDialogEnds) {
  auto s = Start();
  // Buy confirms the dialog both times, so the failures come from the setting alone: Fail gives
  // PaymentDeclined and Cancel gives Cancelled.
  s->SetOutcome(PurchaseOutcome::Fail);
  Buy(*s, "coins_1000");
  s->SetOutcome(PurchaseOutcome::Cancel);
  Buy(*s, "coins_1000");
  // Set back to Success, so the next cancellation can only come from the dialog's button.
  s->SetOutcome(PurchaseOutcome::Success);
  s->Purchase("coins_1000");
  Step();
  s->dialog()->Cancel();
  Step();
  // An unknown product fails at once; the result is checked without another frame.
  s->Purchase("no_such_product");
  const std::string declined = std::to_string(int(PurchaseFailure::PaymentDeclined));
  const std::string cancelled = std::to_string(int(PurchaseFailure::Cancelled));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"failed coins_1000 " + declined, "failed coins_1000 " + cancelled,
                                                 "failed coins_1000 " + cancelled,
                                                 "failed no_such_product " +
                                                     std::to_string(int(PurchaseFailure::UnknownProduct))}));
  // None of the four failures may leave a trace, neither a transaction in memory nor a file.
  EXPECT_TRUE(s->transactions().empty());
  EXPECT_FALSE(Files::Exists(s->receiptsPath())) << "no receipt was ever written";
}

TEST_F(PurchasesTest, AHandEditedReceiptsFileNeverMakesAnIdTwice) {
  // A counter behind the ids, a second receipt of one transaction, a receipt without an id.
  LocalPurchases probe;
  // The probe is never initialised and only supplies the path. The file has to be in place before
  // Start, which reads it.
  ASSERT_TRUE(Files::WriteAll(probe.receiptsPath(),
                              R"({"nextTransaction":1,"transactions":[)"
                              R"({"id":"TEST.3","product":"coins_1000","state":0},)"
                              R"({"id":"TEST.3","product":"remove_ads","state":0},)"
                              R"({"id":"","product":"shield_3","state":0},)"
                              R"({"id":"TEST.1","product":"hammer_3","state":2}]})"));
  auto s = Start();
  ASSERT_EQ(s->transactions().size(), 2u) << "the second TEST.3 and the receipt without an id are left out";
  EXPECT_EQ(s->transactions()[0].product, "coins_1000");
  // The first receipt with an id wins: TEST.3 stays with coins_1000, so remove_ads counts as not
  // bought.
  EXPECT_FALSE(Product(s->Products(), "remove_ads")->hasReceipt);
  s->DeliverPendingPurchases();
  // Of the two receipts kept, only TEST.3 with state 0 is delivered; TEST.1 with state 2 is not.
  EXPECT_EQ(rec.calls, std::vector<std::string>{"paid coins_1000"}) << "one transaction, delivered once";
  Buy(*s, "medkit_3");
  ASSERT_EQ(s->transactions().size(), 3u);
  // The file's counter says 1, but the highest id it holds is TEST.3, so the next number is 4.
  // Trusting the counter would hand out TEST.1 again.
  EXPECT_EQ(s->transactions()[2].id, "TEST.4") << "past every id the file holds";
  // Confirms by id: the first entry is consumed, while the new TEST.4 at the end of the list stays
  // pending.
  ASSERT_TRUE(s->ConfirmPurchase("TEST.3"));
  EXPECT_EQ(s->transactions()[0].state, LocalPurchases::TransactionState::Consumed);
  EXPECT_EQ(s->transactions()[2].state, LocalPurchases::TransactionState::Pending) << "only the one confirmed";
}

}  // namespace
}  // namespace kf
