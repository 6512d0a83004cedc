/*
 * Gives the hero a target that dies once, and stage geometry whose materials can be swapped by
 * slot. A dead enemy ignores further hits, so OnDie is raised on the hit that brings Health to 0
 * or below: from 3, hits of 2 and 2 leave 1, then -1.
 */
#include "core/PlaceholderEnemy.h"

#include "platform/assets/Fields.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Objects.h"

namespace kf {

KF_REGISTER_COMPONENT(PlaceholderEnemy);
KF_REGISTER_COMPONENT(StageBlock);

void PlaceholderEnemy::Describe(FieldVisitor& f) {
  f("Health", Health);
  f("StartAttackDelay", StartAttackDelay);
  f("speedAttack", speedAttack);
}

void PlaceholderEnemy::TakeDamage(int damage) {
  if (IsDead()) return;
  Health -= damage;
  if (!IsDead()) return;
  onDie_.Invoke();
  gameObject().SetActive(false);
}

std::vector<IHeroEnemy*> PlaceholderEnemy::Live() {
  std::vector<IHeroEnemy*> out;
  for (auto* e : FindObjectsOfType<PlaceholderEnemy>())
    if (!e->IsDead()) out.push_back(e);
  return out;
}

void StageBlock::Describe(FieldVisitor& f) {
  f("kind", kind);
  f("size", size);
  f("materials", materials);
}

void StageBlock::SetMaterial(const std::string& material, int slot) {
  // Any negative slot replaces the whole list, so a block with two materials is left with one and
  // then accepts only slot 0.
  if (slot < 0) {
    materials = {material};
    return;
  }
  if (slot >= static_cast<int>(materials.size())) {
    Log::Error("\"", gameObject().name, "\" has no material slot ", slot, " for ", material,
               " (window surfaces need at least two slots)");
    return;
  }
  materials[static_cast<std::size_t>(slot)] = material;
}

}  // namespace kf
