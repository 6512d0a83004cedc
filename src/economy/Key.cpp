/*
 * Makes a collected key vanish with a particle burst.
 */
#include "economy/Key.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Objects.h"

namespace kf {

KF_REGISTER_COMPONENT(Key);

void Key::Describe(FieldVisitor& f) {
  f("particleSystem", particleSystem);
  f("renderer", renderer);
  f("collider", collider);
}

void Key::Disappearance() {
  // Only the renderer is switched off: the object itself must stay alive for the delay, or the
  // burst would be cut short with it.
  if (renderer) renderer->SetEnabled(false);
  if (particleSystem) particleSystem->Play();
  if (collider) collider->SetEnabled(false);
  Destroy(&gameObject(), DestroyDelay);
}

}  // namespace kf
