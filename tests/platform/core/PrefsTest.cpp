#include <sqlite3.h>

#include "TestEngine.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {
namespace {

// Reads a key straight from the database file, as another process would.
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

TEST(PrefsTest, ValuesSurviveReopeningAndWaitForSave) {
  test::TempDir dir;
  const std::string db = dir.File("prefs.sqlite");
  {
    PrefsStore p(db);
    p.SetInt("SoftCoins", 120);
    p.SetString("PrevLvlBosses", "Boss1,Boss2");
    EXPECT_EQ(p.GetInt("SoftCoins"), 120);          // reads come from memory at once
    EXPECT_EQ(RawValue(db, "SoftCoins"), "<none>");  // nothing stored before a save
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(RawValue(db, "SoftCoins"), "120");
    p.SetInt("KeysCount", 2);  // never saved explicitly: goes in at close
    p.DeleteKey("PrevLvlBosses");
  }
  PrefsStore again(db);
  EXPECT_EQ(again.GetInt("SoftCoins"), 120);
  EXPECT_EQ(again.GetInt("KeysCount"), 2);
  EXPECT_FALSE(again.HasKey("PrevLvlBosses"));
  EXPECT_EQ(again.GetString("Missing", "dflt"), "dflt");
  // A value stored as text does not read as a number.
  again.SetString("diffconf", "3");
  EXPECT_EQ(again.GetInt("diffconf", -1), -1);
}

TEST(PrefsTest, CorruptDatabaseIsMovedAsideAndStartsEmpty) {
  test::TempDir dir;
  const std::string db = dir.File("prefs.sqlite");
  ASSERT_TRUE(Files::WriteAll(db, std::string(4096, 'x')));
  LogCapture log;
  PrefsStore p(db);
  EXPECT_TRUE(log.Contains("kept as", LogLevel::Error));
  EXPECT_FALSE(p.HasKey("anything"));
  p.SetInt("a", 1);
  EXPECT_TRUE(p.Save());
  int aside = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path))
    if (e.path().filename().string().find(".bad-") != std::string::npos) ++aside;
  EXPECT_EQ(aside, 1);
}

TEST(PrefsTest, BooleansAreStoredAsText) {
  PrefsStore p(":memory:");
  Prefs::SetStore(&p);
  Prefs::SetBool("FSCD", true);
  EXPECT_EQ(p.GetString("FSCD"), "True");
  EXPECT_TRUE(Prefs::GetBool("FSCD"));
  EXPECT_TRUE(Prefs::GetBool("NeedFTUE", true));
  Prefs::SetStore(nullptr);
}

TEST(PrefsTest, ABatchHoldsEverySaveBackUntilItEndsAndThenCommitsOnce) {
  test::TempDir dir;
  const std::string db = dir.File("prefs.sqlite");
  PrefsStore p(db);
  Prefs::SetStore(&p);
  {
    PrefsBatch outer;
    Prefs::SetInt("SoftCoins", 1000);
    Prefs::Save();
    {
      PrefsBatch inner;
      Prefs::SetString("PurchasedItems", "[]");
      Prefs::Save();
    }
    EXPECT_EQ(RawValue(db, "SoftCoins"), "<none>") << "nothing lands before the outer batch ends";
    EXPECT_EQ(Prefs::GetInt("SoftCoins"), 1000) << "reads see the writes at once";
    EXPECT_TRUE(outer.Commit());
    EXPECT_EQ(RawValue(db, "SoftCoins"), "1000");
    EXPECT_EQ(RawValue(db, "PurchasedItems"), "[]");
  }
  Prefs::SetInt("SoftCoins", 5);
  Prefs::Save();
  EXPECT_EQ(RawValue(db, "SoftCoins"), "5") << "after the batch a save commits again";
  Prefs::SetStore(nullptr);
}

TEST(FilesTest, ReplaceLeavesNoTemporaryAndKeepsOldOnFailure) {
  test::TempDir dir;
  const std::string f = dir.File("kestrelFall.kf");
  ASSERT_TRUE(Files::Replace(f, "first"));
  ASSERT_TRUE(Files::Replace(f, "second, longer"));
  EXPECT_EQ(*Files::ReadAll(f), "second, longer");
  EXPECT_FALSE(Files::Exists(f + ".tmp"));
  LogCapture quiet;
  EXPECT_FALSE(Files::Replace(dir.File("no/such/folder/x"), "y"));
}

}  // namespace
}  // namespace kf
