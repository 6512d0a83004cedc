#include "core/StageColorScheme.h"

#include "core/FlowServices.h"
#include "core/Stage.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"

namespace kf {

KF_REGISTER_CONFIG(StageColorScheme);

void StageColorScheme::Describe(FieldVisitor& f) {
  f("EnvVisualType", envVisualType);
  f("WallstripesMat", WallstripesMat);
  f("WallsMat", WallsMat);
  f("FloorMat", FloorMat);
  f("ElevatorDoorsMat", ElevatorDoorsMat);
  f("ElevatorFramesMat", ElevatorFramesMat);
  f("BalksMat", BalksMat);
  f("BackgroundMat", BackgroundMat);
  f("SkyboxMat", SkyboxMat);
  f("WindowMat", WindowMat);
}

namespace {
void PaintBackground(GameObject& go, const std::string& mat) {
  if (!go.activeInHierarchy()) return;
  if (go.name != "SmokeWhiteSoft") FlowServices::Get().PaintSurface(go, mat, -1);
  for (Transform* ch : go.transform().children()) PaintBackground(ch->gameObject(), mat);
}
}  // namespace

void StageColorScheme::Apply(Stage& stage) const {
  auto& fs = FlowServices::Get();
  auto paint = [&](const std::vector<Ref<GameObject>>& list, const std::string& mat) {
    for (auto& r : list)
      if (r) fs.PaintSurface(*r, mat, -1);
  };
  paint(stage.Wallstripes, WallstripesMat);
  paint(stage.Walls, WallsMat);
  paint(stage.Floor, FloorMat);
  paint(stage.ElevatorDoors, ElevatorDoorsMat);
  paint(stage.ElevatorFrames, ElevatorFramesMat);
  paint(stage.Balks, BalksMat);
  if (!WindowMat.empty())
    for (auto& r : stage.Windows)
      if (r) fs.PaintSurface(*r, WindowMat, 1);
  if (stage.Background) PaintBackground(*stage.Background, BackgroundMat);
  fs.SetSkyMaterial(SkyboxMat);
}

}  // namespace kf
