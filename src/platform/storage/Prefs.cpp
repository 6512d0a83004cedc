/*
 * Keeps preferences in a map in memory and writes changes to an SQLite table in one transaction.
 * The constructor opens the file and loads its rows, retrying on locks and replacing a damaged
 * file. Setters change the map at once and queue the same change, which Commit writes later; a
 * failed commit keeps the queue. The static functions at the end forward to one shared store, in
 * memory when none is set. A depth counter holds commits back during a batch, so a save inside one
 * returns true before anything is written.
 */
#include "platform/storage/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {

namespace {
// Not owned: the store clears this itself when it is destroyed.
PrefsStore* g_store = nullptr;

// How long one attempt waits for another program's lock. The first blocked
// save waits a little; while the lock persists each later one only looks, so
// play does not stall on every flush.
constexpr int kOpenAttempts = 3;
constexpr int kSaveBusyMs = 500;
constexpr int kBlockedSaveBusyMs = 50;
constexpr int kQuitBusyMs = 5000;

// The low byte is SQLite's primary code, so an extended one such as 517 (SQLITE_BUSY_SNAPSHOT, 5 +
// 2 * 256) counts as busy too.
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
// Only these mean the file itself is bad; anything else (a lock, a permission,
// a full disk, a foreign table) leaves a file that may hold the player's values.
bool IsDamaged(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

// Runs one statement; the result code. Busy answers are the caller's to report.
int Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK && !IsBusy(rc)) Log::Error("prefs: ", sql, ": ", err ? err : sqlite3_errstr(rc));
  sqlite3_free(err);
  return rc;
}

// The whole text as a base-10 integer, or nothing ("5" yes; " 5", "5x", "" no).
std::optional<long long> ExactInteger(const std::string& s) {
  long long v = 0;
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, v);
  // from_chars stops at the first character it cannot use, so p != e catches "5x"; a number too
  // big for 64 bits comes back through ec.
  if (s.empty() || ec != std::errc() || p != e) return std::nullopt;
  return v;
}

std::string Shown(const std::string& s) { return s.size() > 80 ? s.substr(0, 80) + "..." : s; }
}  // namespace

PrefsStore::PrefsStore(const std::string& path, int lockWaitMs) : path_(path), lockWaitMs_(lockWaitMs) {
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    rc = Open();
    if (rc == SQLITE_OK) rc = LoadAll();
    if (rc == SQLITE_OK) return;
    // A failed open can still leave a handle, which has to be closed before the next attempt
    // overwrites db_.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    values_.clear();
    // Only a lock can clear by waiting; other errors go straight to the handling below.
    if (!IsBusy(rc)) break;
  }
  if (IsBusy(rc)) {
    // A healthy database that another program holds: never touched, never moved.
    health_ = Health::Locked;
    Log::Error("prefs: ", path_, " is locked by another program; nothing is read from it or written to it");
    return;
  }
  if (IsDamaged(rc) && Files::Exists(path_)) {
    // The file is not a readable database: keep it for inspection and start afresh.
    Files::MoveAside(path_, "is not a readable preferences database");
    // These side files belong to the database just moved; SQLite must not find them beside the new
    // one.
    Files::Remove(path_ + "-wal");
    Files::Remove(path_ + "-shm");
    rc = Open();
    if (rc == SQLITE_OK) rc = LoadAll();
    if (rc == SQLITE_OK) {
      health_ = Health::Replaced;
      return;
    }
  }
  // From here reads and writes work on the map alone, and Commit returns false while changes are
  // pending.
  health_ = Health::Unavailable;
  Log::Error("prefs: running without ", path_, " (", sqlite3_errstr(rc), "); settings will not be kept");
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  values_.clear();
}

PrefsStore::~PrefsStore() {
  if (dirty()) SaveWaiting();
  if (db_) sqlite3_close(db_);
  if (g_store == this) g_store = nullptr;
}

int PrefsStore::Open() {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    Log::Error("prefs: cannot open ", path_, ": ", db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return rc;
  }
  // The wait is shared among the attempts: 4500 ms gives 1500 for each blocked call. At least 1,
  // because SQLite takes 0 as no waiting at all.
  sqlite3_busy_timeout(db_, std::max(1, lockWaitMs_ / kOpenAttempts));
  // SQLite opens files lazily, so a file that is no database is usually noticed at this first
  // statement, not at the open above.
  if ((rc = Exec(db_, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return rc;
  if ((rc = Exec(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return rc;
  return Exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
              "('int','string')), value NOT NULL)");
}

int PrefsStore::LoadAll() {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    if (!IsBusy(rc)) Log::Error("prefs: cannot read ", path_, ": ", sqlite3_errmsg(db_));
    return rc;
  }
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // The file may have been edited by hand: a bad row is skipped (logged), never fatal.
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k) {
      Log::Error("prefs: ", path_, ": a row without a key is ignored");
      continue;
    }
    // Copied with its byte count, as SQLite's pointer is good only until the next step.
    const std::string key(reinterpret_cast<const char*>(k), static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    const unsigned char* t = sqlite3_column_text(st, 1);
    const std::string type = t ? reinterpret_cast<const char*>(t) : "";
    // The value's own storage class says what it is; the type column only
    // confirms it (a writer binds an integer for "int" and text for "string").
    switch (sqlite3_column_type(st, 2)) {
      case SQLITE_INTEGER:
        values_[key] = static_cast<long long>(sqlite3_column_int64(st, 2));
        if (type != "int") Log::Warning("prefs: \"", key, "\" is typed \"", type, "\" but holds a number; read as a number");
        break;
      case SQLITE_NULL:
        Log::Error("prefs: \"", key, "\" has no value; it is ignored");
        break;
      default: {
        // Floats and blobs land here as well as text; a stored 1.5 is converted and kept as "1.5".
        const unsigned char* v = sqlite3_column_text(st, 2);
        values_[key] = std::string(v ? reinterpret_cast<const char*>(v) : "",
                                   static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
        if (type != "string") Log::Warning("prefs: \"", key, "\" is typed \"", type, "\" but holds text; read as text");
      }
    }
  }
  sqlite3_finalize(st);
  // Any end but SQLITE_DONE means the rows were read only in part, so the map is emptied rather
  // than left half filled.
  if (rc != SQLITE_DONE) {
    if (!IsBusy(rc)) Log::Error("prefs: ", path_, " is damaged: ", sqlite3_errmsg(db_));
    values_.clear();
    return rc;
  }
  return SQLITE_OK;
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int PrefsStore::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  std::optional<long long> v;
  // Text that is wholly a number counts as one: "42" reads as 42.
  if (auto* i = std::get_if<long long>(&it->second)) v = *i;
  else v = ExactInteger(std::get<std::string>(it->second));
  if (!v) {
    // The insert succeeds once per key, so a value read over and over is logged a single time. The
    // range warning below shares the set.
    if (reported_.insert(key).second)
      Log::Error("prefs: \"", key, "\" holds \"", Shown(std::get<std::string>(it->second)),
                 "\", which is not a whole number; reading it as ", def);
    return def;
  }
  constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (*v < lo || *v > hi) {
    if (reported_.insert(key).second)
      Log::Warning("prefs: \"", key, "\" holds ", *v, ", beyond a 32-bit number; reading it as ", *v < lo ? lo : hi);
    // Clamped, not wrapped: 5000000000 reads as 2147483647. The stored value stays as it is.
    return static_cast<int>(*v < lo ? lo : hi);
  }
  return static_cast<int>(*v);
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::to_string(std::get<long long>(it->second));
}

// Has to run before the setter overwrites the map, since it looks at the old value there.
void PrefsStore::NoteReplaced(const std::string& key, bool asInt) const {
  auto it = values_.find(key);
  if (it == values_.end() || !asInt) return;  // every stored value reads as text
  if (auto* s = std::get_if<std::string>(&it->second); s && !ExactInteger(*s))
    Log::Warning("prefs: \"", key, "\" held \"", Shown(*s), "\", which could not be read as a number; it is replaced");
}

void PrefsStore::SetInt(const std::string& key, int value) {
  NoteReplaced(key, true);
  values_[key] = static_cast<long long>(value);
  // Keyed by name, so several writes to one key between saves become one row with the last value.
  pending_[key] = Value(static_cast<long long>(value));
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  NoteReplaced(key, false);
  values_[key] = value;
  pending_[key] = Value(value);
}

void PrefsStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  // The deletion is queued, not just dropped from the map, or the row would return at the next
  // load.
  pending_[key] = std::nullopt;
}

void PrefsStore::DeleteAll() {
  values_.clear();
  // Earlier queued writes are void now. Later ones queue up again and survive, because Commit
  // empties the table before it applies them.
  pending_.clear();
  deleteAll_ = true;
}

bool PrefsStore::EndBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  // Closing an inner batch (depth 2 to 1) returns true with nothing written yet; only the
  // outermost end (1 to 0) saves.
  return batchDepth_ > 0 || Save();
}

bool PrefsStore::Save() { return Commit(saveBlocked_ ? kBlockedSaveBusyMs : kSaveBusyMs); }
bool PrefsStore::SaveWaiting() { return Commit(kQuitBusyMs); }

bool PrefsStore::Commit(int busyMs) {
  if (batchDepth_ > 0) return true;  // the batch's end commits
  // Checked before the handle, so a store without a database still succeeds when nothing has
  // changed.
  if (!dirty()) return true;
  if (!db_) return false;
  sqlite3_busy_timeout(db_, busyMs);
  // IMMEDIATE takes the write lock at once, so another writer's lock shows up here, before any row
  // is touched.
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  bool ok = rc == SQLITE_OK;
  if (ok && deleteAll_) ok = (rc = Exec(db_, "DELETE FROM prefs")) == SQLITE_OK;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  // Each step runs only if the ones before it succeeded, which leaves the first failure's code in
  // rc for the lock check below.
  ok = ok && (rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)", -1, &put,
                                      nullptr)) == SQLITE_OK;
  ok = ok && (rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr)) == SQLITE_OK;
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* st = it->second ? put : del;
    // A statement that has been stepped must be reset before it can be bound again.
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // The delete statement has the key as its only parameter.
    if (it->second) {
      if (auto* i = std::get_if<long long>(&*it->second)) {
        sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 3, *i);
      } else {
        const std::string& s = std::get<std::string>(*it->second);
        sqlite3_bind_text(st, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    rc = sqlite3_step(st);
    ok = rc == SQLITE_DONE;
    if (!ok && !IsBusy(rc)) Log::Error("prefs: cannot store \"", key, "\": ", sqlite3_errmsg(db_));
  }
  // Null is accepted, which is what an earlier failure leaves in these.
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (ok) {
    rc = Exec(db_, "COMMIT");
    ok = rc == SQLITE_OK;
  }
  if (!ok) {
    // Autocommit is off only inside a transaction. A refused BEGIN opened none, and SQLite ends
    // some failed ones itself, so there may be nothing to roll back.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // The writes stay pending for the next try.
    if (IsBusy(rc) && !saveBlocked_)
      Log::Error("prefs: ", path_, " is locked by another program; progress is kept in memory until it can be saved");
    // Set after the message above, so a lasting lock is logged once, and later saves use the
    // shorter wait.
    if (IsBusy(rc)) saveBlocked_ = true;
    return false;
  }
  if (saveBlocked_) Log::Info("prefs: ", path_, " is free again; everything kept in memory is saved");
  saveBlocked_ = false;
  // The queue is dropped only now that COMMIT has succeeded.
  pending_.clear();
  deleteAll_ = false;
  return true;
}

void Prefs::SetStore(PrefsStore* store) { g_store = store; }
PrefsStore* Prefs::Store() { return g_store; }

namespace {
PrefsStore& S() {
  if (!g_store) {
    // Tests and tools without a data folder still get a working in-memory store.
    static PrefsStore memory(":memory:");
    // Stays the shared store until SetStore names another; after a detach the same object, with
    // its values, is used again.
    g_store = &memory;
  }
  return *g_store;
}
}  // namespace

bool Prefs::HasKey(const std::string& key) { return S().HasKey(key); }
int Prefs::GetInt(const std::string& key, int d) { return S().GetInt(key, d); }
std::string Prefs::GetString(const std::string& key, const std::string& d) { return S().GetString(key, d); }
void Prefs::SetInt(const std::string& key, int v) { S().SetInt(key, v); }
void Prefs::SetString(const std::string& key, const std::string& v) { S().SetString(key, v); }
bool Prefs::GetBool(const std::string& key, bool d) {
  // A missing key gives the default without the error below. A number does not count as a boolean:
  // 1 reads as the text "1" and gives the default, with a log entry.
  if (!S().HasKey(key)) return d;
  const std::string v = S().GetString(key, d ? "True" : "False");
  if (v == "True" || v == "true") return true;
  if (v == "False" || v == "false") return false;
  Log::Error("prefs: \"", key, "\" holds \"", Shown(v), "\", which is neither True nor False; reading it as ",
             d ? "True" : "False");
  return d;
}
void Prefs::SetBool(const std::string& key, bool v) { S().SetString(key, v ? "True" : "False"); }
void Prefs::DeleteKey(const std::string& key) { S().DeleteKey(key); }
void Prefs::DeleteAll() { S().DeleteAll(); }
bool Prefs::Save() { return S().Save(); }

// The store is fixed here, so begin and end reach the same one even if SetStore is called in
// between. It must outlive the batch.
PrefsBatch::PrefsBatch() : store_(&S()) {
  if (store_) store_->BeginBatch();
}
PrefsBatch::~PrefsBatch() { Commit(); }
bool PrefsBatch::Commit() {
  if (!open_ || !store_) return true;
  // Cleared before the end, so the destructor after an explicit Commit does not lower the depth
  // again and close an outer batch early.
  open_ = false;
  return store_->EndBatch();
}

}  // namespace kf
