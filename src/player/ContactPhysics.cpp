/*
 * Relays the body's collision callbacks as events and keeps its own copy of the entered collision;
 * Stay leaves that copy untouched.
 */
#include "player/ContactPhysics.h"

#include "platform/assets/ComponentRegistry.h"

namespace kf {

KF_REGISTER_COMPONENT(ContactPhysics);

std::optional<Vec3> ContactPhysics::FirstContactNormal() const {
  if (!collision_ || collision_->contacts.empty()) return std::nullopt;
  return collision_->contacts.front().normal;
}

void ContactPhysics::OnCollisionEnter(const kf::Collision& c) {
  collision_ = c;
  Enter(c);
}

void ContactPhysics::OnCollisionStay(const kf::Collision& c) { Stay(c); }

void ContactPhysics::OnCollisionExit(const kf::Collision& c) {
  // Reset before Exit is raised, so its listeners already find no collision.
  collision_.reset();
  Exit(c);
}

}  // namespace kf
