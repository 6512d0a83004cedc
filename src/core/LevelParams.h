/*
 * Holds the stages and the look of one set as authored data, which Describe ties field by field to
 * the asset's keys.
 */
#pragma once
// One stage set of the repeat level (config asset).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/StageColorScheme.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"

namespace kf {

class LevelParams final : public ConfigAsset {
 public:
  std::string LevelMenuBackground;  // sprite name
  glm::vec4 LevelMenuColor{1.0f};
  glm::vec4 FogColor{0.5f, 0.6f, 0.7f, 1.0f};
  // The type needs its kf:: prefix because the member of the same name hides it inside the class.
  AssetRef<kf::StageColorScheme> StageColorScheme;
  std::vector<AssetRef<Template>> Stages;

  void Describe(FieldVisitor& f) override {
    f("LevelMenuBackground", LevelMenuBackground);
    f("LevelMenuColor", LevelMenuColor);
    f("FogColor", FogColor);
    f("StageColorScheme", StageColorScheme);
    f("Stages", Stages);
  }
};

}  // namespace kf
