/*
 * Applies the layer names stored under the asset root to Layers, taking an absent file as success
 * and a broken one as a logged failure.
 */
#include "platform/assets/LayerNames.h"

#include "platform/assets/JsonFile.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Asset.h"
#include "platform/log/Log.h"
#include "platform/scene/Layers.h"
#include "platform/storage/Files.h"

namespace kf {

bool LoadLayerNames() {
  const std::string path = AssetDatabase::Root() + "/project/layers.json";
  if (!Files::Exists(path)) return true;  // the built-in names stand
  std::string error;
  const auto parsed = ReadJsonFile(path, error);
  if (!parsed) {
    Log::Error("layer names are broken: ", error);
    return false;
  }
  try {
    // A key is a layer number as text, so "8": "Map" calls SetName(8, "Map"). Names set before a
    // bad entry throws stay set.
    for (auto& [k, v] : parsed->at("layers").items()) Layers::SetName(std::stoi(k), v.get<std::string>());
    return true;
  } catch (const std::exception& e) {
    Log::Error("layer names ", path, " are broken: ", e.what());
    return false;
  }
}

}  // namespace kf
