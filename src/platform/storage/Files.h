#pragma once
// The persistent data folder and whole-file helpers.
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

class Files {
 public:
  static bool Exists(const std::string& path);
  static std::optional<std::string> ReadAll(const std::string& path);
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
