#pragma once
// The persistent key–value store: integers and strings in SQLite
// (prefs.sqlite in the data folder). Reads come from memory; Save() commits
// every pending write in one transaction. Unsaved writes reach the database
// with the next Save or at quit.
#include <map>
#include <optional>
#include <set>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;

namespace kf {

class PrefsStore {
 public:
  // How the database answered when it was opened.
  enum class Health {
    Ok,         // read; writes go to it
    Replaced,   // damaged (not a database, or corrupt): moved aside and started afresh
    Locked,     // another program holds it and would not let go: nothing read, nothing written
    Unavailable // cannot be opened or read for another reason: nothing read, nothing written
  };

  // Opens (creating) the database. Only a damaged file is moved aside (logged)
  // and replaced by an empty store; a locked or otherwise unreadable one is
  // left as it is and the store runs in memory, so no stored value is lost.
  // `lockWaitMs`: how long a lock held by another program is waited out at open.
  explicit PrefsStore(const std::string& path, int lockWaitMs = 4500);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Commits pending writes; false (logged) when the database refuses them, which stay pending.
  // While another program holds the database locked, a save waits briefly and
  // then gives up until the next one; the values wait in memory.
  // Inside a batch it only notes that a commit is wanted.
  bool Save();
  // The last save at quit: waits longer for a lock to clear (inside a batch, as Save).
  bool SaveWaiting();
  // Saves between BeginBatch and the matching EndBatch are held back and made
  // one commit at the end, so a group of writes that must land together (a
  // purchase's goods and its record) lands whole or not at all. Batches nest.
  // A commit a lock refuses keeps the whole group pending, as any save does:
  // it lands whole with a later save, or not at all.
  void BeginBatch() { ++batchDepth_; }
  bool EndBatch();
  bool inBatch() const { return batchDepth_ > 0; }
  bool dirty() const { return !pending_.empty() || deleteAll_; }
  const std::string& path() const { return path_; }
  bool persistent() const { return db_ != nullptr; }
  Health health() const { return health_; }
  // True while saves fail because another program holds the database: the
  // player is told that progress is not being saved.
  bool saveBlocked() const { return saveBlocked_; }

 private:
  // The sqlite result code of the first step that failed, SQLITE_OK on success.
  int Open();
  int LoadAll();
  bool Commit(int busyMs);
  using Value = std::variant<long long, std::string>;
  // Logs a stored value that is about to be replaced though it could not be read.
  void NoteReplaced(const std::string& key, bool asInt) const;
  std::string path_;
  int lockWaitMs_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> pending_;  // nullopt: delete
  bool deleteAll_ = false;
  mutable std::set<std::string> reported_;  // unreadable values already logged
  Health health_ = Health::Ok;
  bool saveBlocked_ = false;
  int batchDepth_ = 0;
};

// The game's store, as behaviours reach it.
class Prefs {
 public:
  static void SetStore(PrefsStore* store);  // null detaches
  static PrefsStore* Store();
  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetString(const std::string& key, const std::string& value);
  // Booleans are stored as the text "True" or "False".
  static bool GetBool(const std::string& key, bool defaultValue = false);
  static void SetBool(const std::string& key, bool value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();
};

// One commit for every write made while it lives (see PrefsStore::BeginBatch).
class PrefsBatch {
 public:
  PrefsBatch();
  ~PrefsBatch();
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;
  // Ends the batch now; false when the commit failed (the writes stay pending).
  bool Commit();

 private:
  PrefsStore* store_;
  bool open_ = true;
};

}  // namespace kf
