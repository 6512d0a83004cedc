#pragma once
// The material set a level applies to every stage (config asset). Materials
// are named; painting goes through FlowServices::PaintSurface.
#include <string>

#include "platform/assets/Asset.h"

namespace kf {

class Stage;

enum class EnvVisualType { City = 0, Industrial = 1, Japan = 2 };

class StageColorScheme final : public ConfigAsset {
 public:
  EnvVisualType envVisualType = EnvVisualType::City;
  std::string WallstripesMat, WallsMat, FloorMat, ElevatorDoorsMat, ElevatorFramesMat, BalksMat, BackgroundMat,
      SkyboxMat;
  std::string WindowMat;  // may be empty

  void Describe(FieldVisitor& f) override;
  void Apply(Stage& stage) const;
};

}  // namespace kf

KF_ENUM_NAMES(kf::EnvVisualType, "City", "Industrial", "Japan")
