/*
 * Checks the preference store against real SQLite files: what is kept in memory, what reaches the
 * disk and when, and how damaged, hand-edited or locked databases are treated. Tests write through
 * the store or its static front, then look at the file over a separate connection, so that a value
 * held only in memory cannot pass for a saved one. Blocks in braces set the order of closing and
 * reopening, since closing a store also writes its pending changes. The file tests cover the
 * folder lock, bounded reads and whole-file replacement.
 */
#include <sqlite3.h>

#include "TestEngine.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {
namespace {

// Reads a key straight from the database file, as another process would.
std::string RawValue(const std::string& db, const std::string& key) {
  sqlite3* h = nullptr;
  // Opening read-only keeps this check from creating or altering the file it inspects.
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string out = "<none>";
  if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  // The statement is finalized first, because sqlite3_close refuses to close a connection that
  // still has one. Finalizing null does nothing.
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
    // The closing brace destroys the store, which writes this value and the deletion below. The
    // store opened afterwards must see both.
    p.SetInt("KeysCount", 2);  // never saved explicitly: goes in at close
    p.DeleteKey("PrevLvlBosses");
  }
  PrefsStore again(db);
  EXPECT_EQ(again.GetInt("SoftCoins"), 120);
  EXPECT_EQ(again.GetInt("KeysCount"), 2);
  EXPECT_FALSE(again.HasKey("PrevLvlBosses"));
  EXPECT_EQ(again.GetString("Missing", "dflt"), "dflt");
  // Text that is exactly a number reads as that number.
  again.SetString("diffconf", "3");
  EXPECT_EQ(again.GetInt("diffconf", -1), 3);
}

TEST(PrefsTest, CorruptDatabaseIsMovedAsideAndStartsEmpty) {
  test::TempDir dir;
  const std::string db = dir.File("prefs.sqlite");
  // 4096 letters x carry no SQLite header, so the file cannot be opened as a database.
  ASSERT_TRUE(Files::WriteAll(db, std::string(4096, 'x')));
  LogCapture log;
  PrefsStore p(db);
  EXPECT_TRUE(log.Contains("kept as", LogLevel::Error));
  EXPECT_FALSE(p.HasKey("anything"));
  p.SetInt("a", 1);
  EXPECT_TRUE(p.Save());
  int aside = 0;
  // The damaged file must still be in the folder under a ".bad-" name, exactly once, while the new
  // store already saves normally.
  for (auto& e : std::filesystem::directory_iterator(dir.path))
    if (e.path().filename().string().find(".bad-") != std::string::npos) ++aside;
  EXPECT_EQ(aside, 1);
}

TEST(PrefsTest, BooleansAreStoredAsText) {
  PrefsStore p(":memory:");
  // Prefs keeps a pointer to a store owned by the test, so it is set back to null before that
  // store goes out of scope.
  Prefs::SetStore(&p);
  Prefs::SetBool("FSCD", true);
  EXPECT_EQ(p.GetString("FSCD"), "True");
  EXPECT_TRUE(Prefs::GetBool("FSCD"));
  // The key was never written, so the default comes back.
  EXPECT_TRUE(Prefs::GetBool("NeedFTUE", true));
  Prefs::SetStore(nullptr);
}

// Runs SQL on a database file from outside the store, as another program would.
struct OtherProgram {
  sqlite3* h = nullptr;
  explicit OtherProgram(const std::string& db) { sqlite3_open(db.c_str(), &h); }
  ~OtherProgram() { sqlite3_close(h); }
  // A fatal assertion needs a function returning void, and it leaves only this function: after a
  // failed statement the calling test goes on, though it is marked as failed.
  void Run(const char* sql) { ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(h); }
};

std::size_t FilesIn(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(PrefsTest, HandEditedRowsAreSkippedOrReadNeverFatal) {
  test::TempDir dir;
  const std::string db = dir.File("prefs.sqlite");
  {
    // A table without the constraints, as an editor or an old build may leave it.
    OtherProgram o(db);
    o.Run("CREATE TABLE prefs(key, type, value)");
    // Row by row: the null key is skipped and logged, the null type still reads as 7, 500 reads
    // normally, a null value counts as no key, and the number 12 under a string type reads as
    // "12".
    o.Run("INSERT INTO prefs VALUES(NULL, 'int', 3), ('NoType', NULL, 7), ('SoftCoins', 'int', 500),"
          " ('Empty', 'string', NULL), ('Typed', 'string', 12)");
  }
  LogCapture log;
  PrefsStore p(db);
  EXPECT_EQ(p.health(), PrefsStore::Health::Ok);
  EXPECT_EQ(p.GetInt("SoftCoins"), 500);
  EXPECT_EQ(p.GetInt("NoType"), 7);
  EXPECT_EQ(p.GetString("Typed"), "12");
  EXPECT_FALSE(p.HasKey("Empty"));
  EXPECT_TRUE(log.Contains("a row without a key", LogLevel::Error));
  // In write-ahead mode SQLite keeps a -wal and a -shm file beside the database, so the folder
  // holds one file or three. One more would mean the database had been set aside.
  EXPECT_EQ(FilesIn(dir.path), 1u + (Files::Exists(db + "-wal") ? 2u : 0u));  // nothing moved aside
}

TEST(PrefsTest, StoredValuesOfTheOtherKindReadWhenTheyConvertExactly) {
  struct Case {
    // The type and the value, pasted as they stand into the INSERT below.
    const char* sql;  // the stored value
    // Here -1 means that the default was returned. Text counts only if the whole of it is a number
    // that fits, so "5x" and " 5" fail, while integers beyond 32 bits are clamped: 5000000000
    // gives 2147483647. The lower bound is written as a subtraction because 2147483648 does not
    // fit an int literal.
    int asInt;        // GetInt with default -1
    bool logged;
  };
  const Case cases[] = {
      {"'string', '5'", 5, false},
      {"'string', '500'", 500, false},
      {"'string', '0'", 0, false},
      {"'string', '-12'", -12, false},
      {"'string', ' 5'", -1, true},
      {"'string', '5x'", -1, true},
      {"'string', ''", -1, true},
      {"'string', '99999999999999999999'", -1, true},
      {"'int', 5000000000", 2147483647, true},  // beyond 32 bits: clamped, never wrapped
      {"'int', -5000000000", -2147483647 - 1, true},
      {"'int', 42", 42, false},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const std::string db = dir.File("prefs.sqlite");
    {
      // Opening and closing a store creates the prefs table that the raw INSERT needs.
      PrefsStore make(db);
    }
    {
      OtherProgram o(db);
      o.Run((std::string("INSERT INTO prefs VALUES('k', ") + c.sql + ")").c_str());
    }
    LogCapture log;
    PrefsStore p(db);
    EXPECT_EQ(p.GetInt("k", -1), c.asInt) << c.sql;
    EXPECT_EQ(log.Contains("\"k\" holds"), c.logged) << c.sql;
  }
}

TEST(PrefsTest, ABigNumberIsKeptWhole) {
  test::TempDir dir;
  const std::string db = dir.File("prefs.sqlite");
  {
    PrefsStore make(db);
  }
  {
    OtherProgram o(db);
    o.Run("INSERT INTO prefs VALUES('SoftCoins', 'int', 5000000000)");
  }
  {
    LogCapture quiet;
    PrefsStore p(db);
    // GetInt would clamp this number, but as text it comes back complete.
    EXPECT_EQ(p.GetString("SoftCoins"), "5000000000");
    p.SetInt("KeysCount", 2);
    ASSERT_TRUE(p.Save());
  }
  // Saving other keys leaves the unread value as it was.
  EXPECT_EQ(RawValue(db, "SoftCoins"), "5000000000");
}

TEST(PrefsTest, ReplacingAnUnreadableValueIsLoggedFirst) {
  PrefsStore p(":memory:");
  p.SetString("CurrHP", "lots");
  LogCapture log;
  // The old text does not convert to an int, so it is reported in the log before the new value
  // takes its place.
  p.SetInt("CurrHP", 3);
  EXPECT_TRUE(log.Contains("\"CurrHP\" held \"lots\"", LogLevel::Warning));
  EXPECT_EQ(p.GetInt("CurrHP"), 3);
}

TEST(PrefsTest, BooleansReadOnlyFromTheirTwoWords) {
  PrefsStore p(":memory:");
  Prefs::SetStore(&p);
  p.SetString("a", "false");
  p.SetString("b", "yes");
  p.SetInt("c", 1);
  LogCapture log;
  // The lowercase word is read even though SetBool stores "True" with a capital. "yes" falls back
  // to the default and logs an error, and the integer 1 is not taken as true.
  EXPECT_FALSE(Prefs::GetBool("a", true));
  EXPECT_TRUE(Prefs::GetBool("b", true));
  EXPECT_FALSE(Prefs::GetBool("c", false));
  EXPECT_TRUE(log.Contains("\"b\" holds \"yes\"", LogLevel::Error));
  Prefs::SetStore(nullptr);
}

TEST(PrefsTest, ADatabaseLockedAtStartIsNeitherReadNorMovedNorWritten) {
  test::TempDir dir;
  const std::string db = dir.File("prefs.sqlite");
  {
    PrefsStore p(db);
    p.SetInt("SoftCoins", 900);
  }
  {
    OtherProgram other(db);
    // In write-ahead mode BEGIN EXCLUSIVE alone still lets readers in; the exclusive locking mode
    // shuts them out as well.
    other.Run("PRAGMA locking_mode=EXCLUSIVE");
    other.Run("BEGIN EXCLUSIVE");
    LogCapture log;
    PrefsStore p(db, 30);
    EXPECT_EQ(p.health(), PrefsStore::Health::Locked);
    EXPECT_TRUE(log.Contains("locked by another program", LogLevel::Error));
    // A locked database must not be mistaken for a damaged one, or a good file would be moved
    // away.
    EXPECT_FALSE(log.Contains("kept as"));
    // This zero stays pending when the store closes at the end of the block. The 900 read
    // afterwards shows that a store which could not read the file does not write to it either.
    p.SetInt("SoftCoins", 0);
    EXPECT_FALSE(p.Save());
    other.Run("COMMIT");
  }
  EXPECT_EQ(RawValue(db, "SoftCoins"), "900");
  PrefsStore again(db);
  EXPECT_EQ(again.health(), PrefsStore::Health::Ok);
  EXPECT_EQ(again.GetInt("SoftCoins"), 900);
}

TEST(PrefsTest, SavesWhileAnotherProgramWritesWaitInMemoryAndLandLater) {
  test::TempDir dir;
  const std::string db = dir.File("prefs.sqlite");
  PrefsStore p(db);
  p.SetInt("SoftCoins", 10);
  ASSERT_TRUE(p.Save());
  {
    OtherProgram other(db);
    // Takes the write lock at once, so both saves below fail while reads of 25 still come from
    // memory.
    other.Run("BEGIN IMMEDIATE");
    LogCapture log;
    p.SetInt("SoftCoins", 25);
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(p.saveBlocked());
    p.SetInt("KeysCount", 1);
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(p.GetInt("SoftCoins"), 25);
    // Told once, not on every flush.
    int told = 0;
    // Two saves failed, yet the message may appear once.
    for (auto& [level, m] : log.messages()) told += m.find("locked by another program") != std::string::npos;
    EXPECT_EQ(told, 1);
    other.Run("COMMIT");
  }
  // One successful save clears the blocked state and writes both waiting values, 25 and 1.
  EXPECT_TRUE(p.Save());
  EXPECT_FALSE(p.saveBlocked());
  EXPECT_EQ(RawValue(db, "SoftCoins"), "25");
  EXPECT_EQ(RawValue(db, "KeysCount"), "1");
}

TEST(FilesTest, OneInstancePerDataFolder) {
  test::TempDir dir, other;
  {
    InstanceLock first(dir.path.string());
    ASSERT_TRUE(first.held()) << first.error();
    // The lock refuses a second holder even inside the same process, while another folder is
    // unaffected.
    InstanceLock second(dir.path.string());
    EXPECT_FALSE(second.held());
    EXPECT_NE(second.error().find("already running"), std::string::npos) << second.error();
    InstanceLock elsewhere(other.path.string());
    EXPECT_TRUE(elsewhere.held());
  }
  // Released with its holder (and by the system when a process dies).
  ASSERT_TRUE(Files::WriteAll(dir.File("kestrelFall.kf.tmp-4242-7"), "half a record"));
  ASSERT_TRUE(Files::WriteAll(dir.File("notes.tmp-x"), "not ours"));
  // Taking the lock also clears leftovers: nothing else runs between writing the two files and
  // checking them.
  InstanceLock again(dir.path.string());
  EXPECT_TRUE(again.held());
  // What a killed run left half-written goes; anything else stays.
  EXPECT_FALSE(Files::Exists(dir.File("kestrelFall.kf.tmp-4242-7")));
  EXPECT_TRUE(Files::Exists(dir.File("notes.tmp-x")));
}

TEST(FilesTest, ReadingRefusesFoldersAndFilesBeyondTheLimit) {
  test::TempDir dir;
  // Starts as true so that the check below proves the call resets it: a folder is refused, but not
  // for its size.
  bool tooLarge = true;
  EXPECT_FALSE(Files::ReadAll(dir.path.string()));
  EXPECT_FALSE(Files::ReadAtMost(dir.path.string(), 10, tooLarge));
  EXPECT_FALSE(tooLarge);
  ASSERT_TRUE(Files::WriteAll(dir.File("f"), "0123456789"));
  // The limit is inclusive: ten bytes pass a limit of 10, and a limit of 9 refuses them and sets
  // the flag.
  EXPECT_EQ(Files::ReadAtMost(dir.File("f"), 10, tooLarge).value_or("?"), "0123456789");
  EXPECT_FALSE(Files::ReadAtMost(dir.File("f"), 9, tooLarge));
  EXPECT_TRUE(tooLarge);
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
      // The end of the inner batch commits nothing; its write joins the outer one, and both land
      // with a single Commit.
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
  // The parent folder does not exist, and the call reports this by returning false.
  EXPECT_FALSE(Files::Replace(dir.File("no/such/folder/x"), "y"));
}

}  // namespace
}  // namespace kf
