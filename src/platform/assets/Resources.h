#pragma once
// Packaged resources loaded by name from assets/resources ("DialogueData",
// the folder "Boosters"): text, and configuration records (ResourceAsset).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/Asset.h"

namespace kf {

class Resources {
 public:
  // "DialogueData" finds resources/DialogueData.json (or .txt); subfolders by "Folder/Name".
  static std::optional<std::string> LoadText(const std::string& name);
  // Every file of a folder as (name, text), sorted by name.
  static std::vector<std::pair<std::string, std::string>> LoadAllText(const std::string& folder);
  // The names (file stems) of the JSON files of a folder, sorted.
  static std::vector<std::string> Names(const std::string& folder);
  // The configuration records of a folder that are of type T, in name order. A file
  // that is not a record is logged by the asset database; one of another type is skipped.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (const std::string& name : Names(folder))
      if (auto t = std::dynamic_pointer_cast<T>(AssetDatabase::Load(ResourceAsset::kAssetKind, name)))
        out.push_back(std::move(t));
    return out;
  }
};

}  // namespace kf
