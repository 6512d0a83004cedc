#include "platform/assets/LayerNames.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Asset.h"
#include "platform/log/Log.h"
#include "platform/scene/Layers.h"
#include "platform/storage/Files.h"

namespace kf {

bool LoadLayerNames() {
  const std::string path = AssetDatabase::Root() + "/project/layers.json";
  if (!Files::Exists(path)) return true;  // the built-in names stand
  try {
    auto j = Json::parse(*Files::ReadAll(path));
    for (auto& [k, v] : j.at("layers").items()) Layers::SetName(std::stoi(k), v.get<std::string>());
    return true;
  } catch (const std::exception& e) {
    Log::Error("layer names ", path, " are broken: ", e.what());
    return false;
  }
}

}  // namespace kf
