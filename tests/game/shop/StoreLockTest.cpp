// The store while another program holds the preferences database locked: a
// grant that cannot be committed leaves its transaction pending; the grant,
// its record and its transaction's id wait in memory and land in one commit or
// not at all, so the purchase is neither lost nor granted twice.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "ShopFixture.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"
#include "services/AdsComp.h"

namespace kf {
namespace {

// Runs SQL on the database file from outside the game, as another program would.
struct OtherProgram {
  sqlite3* h = nullptr;
  explicit OtherProgram(const std::string& db) { sqlite3_open(db.c_str(), &h); }
  ~OtherProgram() { sqlite3_close(h); }
  void Run(const char* sql) {
    ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(h);
  }
};

// A key as it stands in the file (what a killed game would leave).
std::string RawValue(const std::string& db, const std::string& key) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string out = "<none>";
  if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

// The shop over a preferences database file, as the game keeps it; a restart
// reads that file afresh.
class StoreLockTest : public test::ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    Quit();
    db = dir().File("prefs.sqlite");
    Open();
    Prefs::SetBool("IsFirstLaunch", false);
    ASSERT_TRUE(Prefs::Save());
    StartAgain();
  }
  void TearDown() override {
    Quit();
    ShopTest::TearDown();
    file_.reset();
  }
  void Open() {
    file_ = std::make_unique<PrefsStore>(db);
    ASSERT_EQ(file_->health(), PrefsStore::Health::Ok);
    Prefs::SetStore(file_.get());
  }
  // The game quits (its last save waits for the lock, then gives up) and starts again on the file.
  void QuitAndStartAgain() {
    Quit();
    file_.reset();
    Open();
    StartAgain();
  }

  std::string db;
  std::unique_ptr<PrefsStore> file_;
};

TEST_F(StoreLockTest, AGrantALockKeptOutIsStoredWithItsTransactionLaterAndNeverGrantedAgain) {
  std::string txn;
  {
    OtherProgram other(db);
    other.Run("BEGIN IMMEDIATE");
    LogCapture log;
    Buy("coins_1000");
    ASSERT_EQ(store().transactions().size(), 1u);
    txn = store().transactions()[0].id;
    EXPECT_TRUE(file_->saveBlocked());
    EXPECT_EQ(Pending(), 1) << "not confirmed while its grant is not stored";
    EXPECT_TRUE(log.Contains("stays pending"));
    EXPECT_EQ(profile.SoftCoins(), 1000) << "the grant waits in memory";
    EXPECT_EQ(RawValue(db, "SoftCoins"), "<none>");
    EXPECT_EQ(RawValue(db, Purchaser::PurchasedItemsKey), "<none>");
    other.Run("COMMIT");
  }
  // The lock is gone: the next flush stores the goods, the record and the transaction's id together.
  ASSERT_TRUE(Prefs::Save());
  EXPECT_EQ(RawValue(db, "SoftCoins"), "1000");
  EXPECT_EQ(RawValue(db, Purchaser::PurchasedItemsKey), R"([{"Name":"coins_1000","Count":1}])");
  EXPECT_EQ(RawValue(db, StorePurchaser::GrantedTransactionsKey), "[\"" + txn + "\"]");

  // The next start delivers the still pending transaction: confirmed, not granted again.
  QuitAndStartAgain();
  EXPECT_EQ(profile.SoftCoins(), 1000);
  EXPECT_EQ(Purchased("coins_1000"), 1);
  EXPECT_EQ(Pending(), 0);
  EXPECT_EQ(RawValue(db, StorePurchaser::GrantedTransactionsKey), "[]");
  QuitAndStartAgain();
  EXPECT_EQ(profile.SoftCoins(), 1000);
}

TEST_F(StoreLockTest, AGrantThatNeverLandsIsGrantedAtTheNextStartOnce) {
  {
    OtherProgram other(db);
    other.Run("BEGIN IMMEDIATE");
    Buy("remove_ads");
    ASSERT_EQ(Pending(), 1);
    // The game quits while the lock still stands: nothing of the grant reaches the file.
    LogCapture quiet;
    Quit();
    file_.reset();
    other.Run("COMMIT");
  }
  EXPECT_EQ(RawValue(db, AdsComp::RemoveAdsKey), "<none>");
  EXPECT_EQ(RawValue(db, Purchaser::PurchasedItemsKey), "<none>");

  Open();
  StartAgain();
  EXPECT_EQ(Prefs::GetString(AdsComp::RemoveAdsKey), "True");
  EXPECT_EQ(Purchased("remove_ads"), 1);
  EXPECT_EQ(Pending(), 0) << "granted and stored, then confirmed";
  EXPECT_EQ(RawValue(db, Purchaser::PurchasedItemsKey), R"([{"Name":"remove_ads","Count":1}])");
  QuitAndStartAgain();
  EXPECT_EQ(Purchased("remove_ads"), 1) << "never twice";
}

}  // namespace
}  // namespace kf
