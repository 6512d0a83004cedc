#pragma once
// Packaged text resources loaded by name from assets/resources ("DialogueData",
// the folder "Boosters").
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kf {

class Resources {
 public:
  // "DialogueData" finds resources/DialogueData.json (or .txt); subfolders by "Folder/Name".
  static std::optional<std::string> LoadText(const std::string& name);
  // Every file of a folder as (name, text), sorted by name.
  static std::vector<std::pair<std::string, std::string>> LoadAllText(const std::string& folder);
};

}  // namespace kf
