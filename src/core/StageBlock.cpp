/*
 * Holds the material names of one stage block and replaces either the whole list or a single slot.
 */
#include "core/StageBlock.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace kf {

KF_REGISTER_COMPONENT(StageBlock);

void StageBlock::Describe(FieldVisitor& f) {
  f("kind", kind);
  f("size", size);
  f("materials", materials);
}

void StageBlock::SetMaterial(const std::string& material, int slot) {
  // A negative slot shrinks the list to one entry, however many it had. Other slots must already
  // exist: with two materials, slot 1 is replaced and slot 2 is only logged.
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
