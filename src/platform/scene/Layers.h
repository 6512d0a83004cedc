#pragma once
// The 32 named layers. The defaults are the game's; assets/project/layers.json may rename or add
// (read by LoadLayerNames, platform/assets/LayerNames.h).
#include <string>

namespace kf {

class Layers {
 public:
  static int NameToLayer(const std::string& name);  // -1 when unknown
  static std::string LayerToName(int layer);
  static void SetName(int layer, const std::string& name);
  // A mask of the named layers; unknown names are logged and skipped.
  static int GetMask(std::initializer_list<const char*> names);
};

}  // namespace kf
