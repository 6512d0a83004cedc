/*
 * Keeps a static list of the enabled renderers and, per renderer, the material slots it draws
 * with. Each renderer remembers its own position in the list, so leaving takes constant time.
 * Material slots start out shared; asking for own copies clones them in place, and a flag per slot
 * records that, so every setter has to clear the flags of the slots it replaces.
 */
#include "platform/render/Renderer.h"

#include "platform/assets/Fields.h"
#include "platform/render/Model.h"

namespace kf {
namespace {
std::vector<Renderer*>& List() {
  static std::vector<Renderer*> list;
  return list;
}
}  // namespace

const std::vector<Renderer*>& Renderer::Enabled() { return List(); }

Renderer::~Renderer() {
  // In a destructor this call reaches Renderer's own OnDisable, not a subclass override, which is
  // enough to take the raw pointer off the list.
  if (listIndex_ >= 0) OnDisable();
}

void Renderer::Describe(FieldVisitor& f) {
  f("materials", materials);
  f("castShadows", castShadows);
  f("sortingOrder", sortingOrder);
}

void Renderer::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(List().size());
  List().push_back(this);
}

void Renderer::OnDisable() {
  if (listIndex_ < 0) return;
  auto& l = List();
  // The last entry fills the gap: with A, B, C listed, disabling A gives C, B and C's index
  // becomes 0. If this renderer is itself the last, it is written over itself, so its index may be
  // set to -1 only at the end.
  Renderer* last = l.back();
  l[static_cast<std::size_t>(listIndex_)] = last;
  last->listIndex_ = listIndex_;
  l.pop_back();
  listIndex_ = -1;
}

Material* Renderer::sharedMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  materials.assign(1, AssetRef<Material>(std::move(m)));
  ownCopy_.clear();
}

void Renderer::SetSharedMaterialAt(int slot, std::shared_ptr<Material> m) {
  if (slot < 0) return;
  // Growing leaves the slots in between null: setting slot 3 of a one-material list makes four
  // slots, with 1 and 2 empty.
  if (static_cast<int>(materials.size()) <= slot) materials.resize(static_cast<std::size_t>(slot) + 1);
  materials[static_cast<std::size_t>(slot)] = AssetRef<Material>(std::move(m));
  // The new material is shared again, so the next GetMaterials must clone it.
  if (static_cast<int>(ownCopy_.size()) > slot) ownCopy_[static_cast<std::size_t>(slot)] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
  materials.clear();
  for (auto& m : list) materials.emplace_back(std::move(m));
  ownCopy_.clear();
}

std::shared_ptr<Material> Renderer::material() {
  // The default material becomes slot 0 first and is then cloned below, so callers never edit the
  // shared default.
  if (materials.empty()) SetSharedMaterial(Material::Default());
  auto all = GetMaterials();
  return all.empty() ? nullptr : all[0];
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
  ownCopy_.resize(materials.size(), false);
  std::vector<std::shared_ptr<Material>> out;
  for (std::size_t i = 0; i < materials.size(); ++i) {
    // A null slot stays unflagged, so a material put there later still gets its copy.
    if (!ownCopy_[i] && materials[i]) {
      materials[i] = AssetRef<Material>(materials[i]->Clone());
      ownCopy_[i] = true;
    }
    out.push_back(materials[i].shared());
  }
  return out;
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
  std::vector<std::shared_ptr<Material>> out;
  for (auto& m : materials) out.push_back(m.shared());
  return out;
}

const Material* Renderer::MaterialForSlot(int slot, const Model* model) const {
  if (slot >= 0 && slot < static_cast<int>(materials.size()) && materials[static_cast<std::size_t>(slot)])
    return materials[static_cast<std::size_t>(slot)].get();
  if (model && slot >= 0 && slot < static_cast<int>(model->materials.size()) && model->materials[static_cast<std::size_t>(slot)])
    return model->materials[static_cast<std::size_t>(slot)].get();
  if (!materials.empty() && materials[0]) return materials[0].get();
  return Material::Default().get();
}

}  // namespace kf
