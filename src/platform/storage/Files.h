#pragma once
// The persistent data folder and whole-file helpers.
#include <cstddef>
#include <optional>
#include <string>

namespace kf {

class DataFolder {
 public:
  // Empty `dir`: SDL's per-user folder for the game. Created when missing.
  static bool Init(const std::string& dir);
  static const std::string& Path();
  static std::string File(const std::string& name);  // Path()/name
};

// One running game per data folder: two on the same saves would overwrite each
// other's progress. Held for the object's life; released by the system however
// the process ends. Taking it clears the temporaries (Replace's "NAME.tmp-PID-N")
// that a killed run left behind.
class InstanceLock {
 public:
  static constexpr const char* kFileName = "kestrel-fall.lock";
  explicit InstanceLock(const std::string& folder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // Why it is not held ("another Kestrel Fall is already running ...").
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
  int fd_ = -1;
};

class Files {
 public:
  static bool Exists(const std::string& path);
  // Null for a missing file and for anything that is not a regular file (a folder).
  static std::optional<std::string> ReadAll(const std::string& path);
  // Reads a file that cannot be valid beyond `limit` bytes without taking in more:
  // null with `tooLarge` set when it is longer.
  static std::optional<std::string> ReadAtMost(const std::string& path, std::size_t limit, bool& tooLarge);
  // Creates or truncates and writes; false (logged) on failure.
  static bool WriteAll(const std::string& path, const std::string& bytes);
  // Writes a temporary file beside `path`, flushes it to disk and renames it
  // over `path`, so a crash leaves either the old file or the new one.
  static bool Replace(const std::string& path, const std::string& bytes);
  // Renames a bad file out of the way (never deletes it); returns the new name.
  static std::string MoveAside(const std::string& path, const std::string& why);
  static bool Remove(const std::string& path);
  static bool CreateDirectories(const std::string& path);
};

}  // namespace kf
