/*
 * Dresses a skinned renderer in a skin template's mesh, outlines a preview weapon and computes the
 * angle of the to-and-fro turn. Both dressing functions read shared materials and write the
 * outline width into copies that belong to the preview's renderers. Each function works on its
 * arguments alone and keeps no state between calls.
 */
#include "platform/ui/ModelPreview.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace kf {

namespace {
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

const SkinnedMeshRenderer* BodyOf(const Template& skin) {
  for (auto& go : skin.prototype().objects())
    if (auto* smr = go->GetComponent<SkinnedMeshRenderer>()) return smr;
  return nullptr;
}
}  // namespace

bool DressPreviewBody(SkinnedMeshRenderer& preview, const Template& skin, float outline) {
  const SkinnedMeshRenderer* body = BodyOf(skin);
  if (!body || !body->sharedMesh) return false;
  preview.SetMesh(body->sharedMesh);
  std::vector<std::shared_ptr<Material>> outlined;
  // An empty slot gets a copy of the default material, so the new list keeps one entry per slot,
  // in the mesh's order.
  for (const auto& m : body->sharedMesh->materials) {
    auto copy = m ? m->Clone() : Material::Default()->Clone();
    copy->SetFloat(kPreviewOutlineProperty, outline);
    outlined.push_back(std::move(copy));
  }
  preview.SetSharedMaterials(std::move(outlined));
  return true;
}

void OutlinePreviewWeapon(GameObject& weapon, float outline) {
  // A weapon's look is one model with a colour in each slot: every slot of a skin material is outlined,
  // not only the first (the renderer's own copies, so the weapon in the hero's hand keeps no outline).
  auto outlined = [](const Material* m) {
    return m && (StartsWith(m->assetName(), "mat_player") || StartsWith(m->assetName(), "mat_weapon"));
  };
  for (MeshRenderer* r : weapon.GetComponentsInChildren<MeshRenderer>(true)) {
    const std::vector<std::shared_ptr<Material>> shared = r->sharedMaterials();
    bool any = false;
    for (const auto& m : shared) any = any || outlined(m.get());
    // Leaves before GetMaterials, so a renderer with nothing to outline is not given copies of its
    // own.
    if (!any) continue;
    const std::vector<std::shared_ptr<Material>> own = r->GetMaterials();
    for (std::size_t i = 0; i < own.size() && i < shared.size(); ++i)
      if (outlined(shared[i].get()) && own[i]) own[i]->SetFloat(kPreviewOutlineProperty, outline);
  }
  if (Transform* glow = weapon.transform().Find("Glow"))
    for (Renderer* r : glow->gameObject().GetComponentsInChildren<Renderer>(true))
      r->sortingOrder = kPreviewGlowSortingOrder;
}

float PreviewYaw(float baseYaw, float swayDegrees, float period, float fallbackPeriod, float time) {
  // The period is a divisor, so zero must not reach it. With base 180, sway 30 and period 4, the
  // yaw is 210 at 1 second and 150 at 3 seconds.
  const float p = period > 0 ? period : fallbackPeriod;
  return baseYaw + swayDegrees * std::sin(time * 6.2831853f / p);
}

}  // namespace kf
