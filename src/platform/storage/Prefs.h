#pragma once
// The persistent key–value store: integers and strings in SQLite
// (prefs.sqlite in the data folder). Reads come from memory; Save() commits
// every pending write in one transaction. Unsaved writes reach the database
// with the next Save or at quit.
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;

namespace kf {

class PrefsStore {
 public:
  // Opens (creating) the database. A corrupt file is logged, moved aside and replaced by an empty store.
  explicit PrefsStore(const std::string& path);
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
  // Inside a batch it only notes that a commit is wanted.
  bool Save();
  // Saves between BeginBatch and the matching EndBatch are held back and made
  // one commit at the end, so a group of writes that must land together (a
  // purchase's goods and its record) lands whole or not at all. Batches nest.
  void BeginBatch() { ++batchDepth_; }
  bool EndBatch();
  bool inBatch() const { return batchDepth_ > 0; }
  bool dirty() const { return !pending_.empty() || deleteAll_; }
  const std::string& path() const { return path_; }
  bool persistent() const { return db_ != nullptr; }

 private:
  bool Open();
  bool LoadAll();
  using Value = std::variant<int, std::string>;
  std::string path_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> pending_;  // nullopt: delete
  bool deleteAll_ = false;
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
