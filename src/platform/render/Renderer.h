#pragma once
// The base of everything that draws: mesh, skinned mesh, line, trail and
// particle renderers. A renderer holds its materials by reference (shared);
// while enabled and active it is listed for the frame builder (registered in
// OnEnable, never in a constructor: template prototypes never wake).
#include <memory>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace kf {

class FrameBuilder;
class Model;

class Renderer : public Component {
 public:
  ~Renderer() override;
  std::vector<AssetRef<Material>> materials;
  bool castShadows = true;
  // Blended geometry (transparent and additive meshes, lines, trails, particles)
  // draws in increasing sortingOrder, back to front within one order: a glow
  // authored at 15 stays over a sword's swing trail at 0 wherever the camera is.
  // Opaque geometry ignores it (the depth test orders it).
  int sortingOrder = 0;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // The first material, or null.
  Material* sharedMaterial() const;
  // Makes `m` the renderer's single material.
  void SetSharedMaterial(std::shared_ptr<Material> m);
  void SetSharedMaterial(const AssetRef<Material>& m) { SetSharedMaterial(m.shared()); }
  // Replaces one slot, growing the list when needed.
  void SetSharedMaterialAt(int slot, std::shared_ptr<Material> m);
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
  int materialCount() const { return static_cast<int>(materials.size()); }
  // The renderer's own copy of its first material, made on first use (so
  // changing it changes only this renderer, as the editors' `material` does).
  std::shared_ptr<Material> material();
  // Own copies of every slot, made on first use.
  std::vector<std::shared_ptr<Material>> GetMaterials();
  std::vector<std::shared_ptr<Material>> sharedMaterials() const;

  // The material drawn in `slot`: the renderer's own, else the model's
  // default, else the first, else the plain default.
  const Material* MaterialForSlot(int slot, const Model* model) const;

  // Adds this renderer's geometry to the frame being built.
  virtual void Submit(FrameBuilder& frame) = 0;

  // Renderers enabled in live scenes, in no particular order.
  static const std::vector<Renderer*>& Enabled();

 private:
  int listIndex_ = -1;
  std::vector<bool> ownCopy_;  // slot i already holds this renderer's own copy
};

}  // namespace kf
