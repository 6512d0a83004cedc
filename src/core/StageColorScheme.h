#pragma once
// The material set a level applies to every stage (config asset). Materials
// are named; a surface keeps its stage block's record of them and its
// renderer's materials in step.
#include <string>

#include "platform/assets/Asset.h"

namespace kf {

class GameObject;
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
  // Gives a stage surface a material: slot -1 makes it the single material. A
  // slot the surface does not have is logged and left alone.
  static void PaintSurface(GameObject& surface, const std::string& material, int slot);
};

}  // namespace kf

KF_ENUM_NAMES(kf::EnvVisualType, "City", "Industrial", "Japan")
