/*
 * Repaints a stage with the materials named in a colour scheme. Apply walks the stage's surface
 * lists and passes each object that still exists to PaintSurface, which updates both the names
 * kept in the StageBlock and the materials on the Renderer. The background is painted as a whole
 * tree, and the skybox is set globally rather than on the stage.
 */
#include "core/StageColorScheme.h"

#include "core/Stage.h"
#include "core/StageBlock.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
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

void StageColorScheme::PaintSurface(GameObject& surface, const std::string& material, int slot) {
  // The block is updated before the checks below, so it records the name even when there is no
  // renderer or the name is empty; an empty name leaves the renderer's material as it was.
  if (auto* b = surface.GetComponent<StageBlock>()) b->SetMaterial(material, slot);
  auto* r = surface.GetComponent<Renderer>();
  if (!r || material.empty()) return;
  if (slot < 0) {
    r->SetSharedMaterial(Material::LoadOrPlaceholder(material));
  } else if (slot < r->materialCount()) {
    r->SetSharedMaterialAt(slot, Material::LoadOrPlaceholder(material));
  } else {
    Log::Error("\"", surface.name, "\" has no material slot ", slot, " for ", material,
               " (window renderers need at least two slots)");
  }
}

namespace {
void PaintBackground(GameObject& go, const std::string& mat) {
  // An inactive object hides its whole subtree from painting, whereas "SmokeWhiteSoft" only keeps
  // its own material and its children are still painted.
  if (!go.activeInHierarchy()) return;
  if (go.name != "SmokeWhiteSoft") {
    StageColorScheme::PaintSurface(go, mat, -1);
    // The skyline reads as one silhouette: a prop's model with several colour slots takes the
    // background material in every slot, not only the first.
    auto* r = go.GetComponent<MeshRenderer>();
    if (r && !mat.empty() && r->mesh.model()) {
      const int slots = static_cast<int>(r->mesh.model()->materials.size());
      // Starts at 1 because PaintSurface has already done the first slot: a model with three
      // materials gets slots 1 and 2 here.
      for (int slot = 1; slot < slots; ++slot) r->SetSharedMaterialAt(slot, Material::LoadOrPlaceholder(mat));
    }
  }
  for (Transform* ch : go.transform().children()) PaintBackground(ch->gameObject(), mat);
}
}  // namespace

void StageColorScheme::Apply(Stage& stage) const {
  auto paint = [&](const std::vector<Ref<GameObject>>& list, const std::string& mat) {
    for (auto& r : list)
      if (r) PaintSurface(*r, mat, -1);
  };
  paint(stage.Wallstripes, WallstripesMat);
  paint(stage.Walls, WallsMat);
  paint(stage.Floor, FloorMat);
  paint(stage.ElevatorDoors, ElevatorDoorsMat);
  paint(stage.ElevatorFrames, ElevatorFramesMat);
  paint(stage.Balks, BalksMat);
  // Windows change only in slot 1 and keep slot 0, so each needs at least two slots. An empty name
  // leaves them untouched.
  if (!WindowMat.empty())
    for (auto& r : stage.Windows)
      if (r) PaintSurface(*r, WindowMat, 1);
  if (stage.Background) PaintBackground(*stage.Background, BackgroundMat);
  // With no name the sky set earlier stays in place.
  if (!SkyboxMat.empty()) RenderSettings::SetSkybox(Material::LoadOrPlaceholder(SkyboxMat));
}

}  // namespace kf
