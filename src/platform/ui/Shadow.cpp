/*
 * Registers Shadow and Outline and describes their two authored fields, which Outline inherits
 * unchanged.
 */
#include "platform/ui/Shadow.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"

namespace kf {

KF_REGISTER_COMPONENT(Shadow);
KF_REGISTER_COMPONENT(Outline);

void Shadow::Describe(FieldVisitor& f) {
  f("effectColor", effectColor);
  f("effectDistance", effectDistance);
}

}  // namespace kf
