#include "platform/storage/Prefs.h"

#include <sqlite3.h>

#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {

namespace {
PrefsStore* g_store = nullptr;

bool Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    Log::Error("prefs: ", sql, ": ", err ? err : "?");
    sqlite3_free(err);
    return false;
  }
  return true;
}
}  // namespace

PrefsStore::PrefsStore(const std::string& path) : path_(path) {
  if (Open() && LoadAll()) return;
  // The file is there but unreadable: keep it for inspection and start afresh.
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  values_.clear();
  if (Files::Exists(path_)) {
    Files::MoveAside(path_, "is not a readable preferences database");
    Files::Remove(path_ + "-wal");
    Files::Remove(path_ + "-shm");
  }
  if (!Open() || !LoadAll()) {
    Log::Error("prefs: running without a database; settings will not be kept");
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    values_.clear();
  }
}

PrefsStore::~PrefsStore() {
  if (dirty()) Save();
  if (db_) sqlite3_close(db_);
  if (g_store == this) g_store = nullptr;
}

bool PrefsStore::Open() {
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    Log::Error("prefs: cannot open ", path_, ": ", db_ ? sqlite3_errmsg(db_) : "?");
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  return Exec(db_, "PRAGMA journal_mode=WAL") && Exec(db_, "PRAGMA synchronous=NORMAL") &&
         Exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
              "('int','string')), value NOT NULL)");
}

bool PrefsStore::LoadAll() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
    Log::Error("prefs: cannot read ", path_, ": ", sqlite3_errmsg(db_));
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (type == "int") values_[key] = sqlite3_column_int(st, 2);
    else {
      const unsigned char* t = sqlite3_column_text(st, 2);
      values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    Log::Error("prefs: ", path_, " is damaged: ", sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int PrefsStore::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return def;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return def;
}

void PrefsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void PrefsStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  pending_[key] = std::nullopt;
}

void PrefsStore::DeleteAll() {
  values_.clear();
  pending_.clear();
  deleteAll_ = true;
}

bool PrefsStore::EndBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  return batchDepth_ > 0 || Save();
}

bool PrefsStore::Save() {
  if (batchDepth_ > 0) return true;  // the batch's end commits
  if (!dirty()) return true;
  if (!db_) return false;
  if (!Exec(db_, "BEGIN IMMEDIATE")) return false;
  bool ok = true;
  if (deleteAll_) ok = Exec(db_, "DELETE FROM prefs");
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  ok = ok && sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)", -1, &put, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* st = it->second ? put : del;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (it->second) {
      if (auto* i = std::get_if<int>(&*it->second)) {
        sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, *i);
      } else {
        const std::string& s = std::get<std::string>(*it->second);
        sqlite3_bind_text(st, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok) Log::Error("prefs: cannot store \"", key, "\": ", sqlite3_errmsg(db_));
  }
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (!ok || !Exec(db_, "COMMIT")) {
    Exec(db_, "ROLLBACK");
    return false;  // the writes stay pending for the next try
  }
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
  if (!S().HasKey(key)) return d;
  const std::string v = S().GetString(key, d ? "True" : "False");
  return v == "True" || v == "true";
}
void Prefs::SetBool(const std::string& key, bool v) { S().SetString(key, v ? "True" : "False"); }
void Prefs::DeleteKey(const std::string& key) { S().DeleteKey(key); }
void Prefs::DeleteAll() { S().DeleteAll(); }
bool Prefs::Save() { return S().Save(); }

PrefsBatch::PrefsBatch() : store_(&S()) {
  if (store_) store_->BeginBatch();
}
PrefsBatch::~PrefsBatch() { Commit(); }
bool PrefsBatch::Commit() {
  if (!open_ || !store_) return true;
  open_ = false;
  return store_->EndBatch();
}

}  // namespace kf
