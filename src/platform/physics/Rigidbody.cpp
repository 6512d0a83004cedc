/*
 * Keeps a component's settings and velocities in its own fields and, while the object has a record
 * in a physics world, carries them to the Bullet body behind it. Setters such as those for mass
 * and drag store a cleaned value, then have the world refresh the body. Velocity, force and pose
 * calls act on the body directly and wake it. Without a body, the getters answer from the stored
 * velocities and the transform, and forces do nothing. Kinematic bodies ignore forces and are
 * moved through a target left for the next step.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace kf {

using namespace phys;

KF_REGISTER_COMPONENT(Rigidbody);

namespace {
// Null while the body is not simulated; callers then fall back to stored values or do nothing.
btRigidBody* BodyOf(const Rigidbody& rb) { return rb.rec() ? rb.rec()->body() : nullptr; }

// A NaN or infinity reaching Bullet spreads through the solver and corrupts the
// broad phase, so such values stop here (a zero-length normalise upstream makes them).
bool Finite(const Rigidbody& rb, const Vec3& v, const char* what) {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  Log::Error("rigid body on \"", rb.name(), "\": ", what, " is not a finite number; ignored");
  return false;
}
bool Finite(const Rigidbody& rb, const Quat& q, const char* what) {
  if (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)) return true;
  Log::Error("rigid body on \"", rb.name(), "\": ", what, " is not a finite number; ignored");
  return false;
}
}  // namespace

Rigidbody::~Rigidbody() {
  if (rec_ && world_) world_->RemoveBody(*this);
}

// In a scene that is not live no body is made, so setters only fill the fields.
void Rigidbody::OnEnable() {
  Scene* s = scene();
  if (!s || !s->live()) return;
  s->System<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (!rec_ || !world_) return;
  // Read before RemoveBody, while the getters still see the Bullet body's current values rather
  // than the stored ones.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  world_->RemoveBody(*this);
}

void Rigidbody::PushProperties() {
  if (rec_ && world_) world_->RefreshBody(*this);
}

// Zeroes the components along frozen world axes: with only position Z frozen, (3, 2, 5) becomes
// (3, 2, 0).
Vec3 Rigidbody::Filter(const Vec3& v, bool angular) const {
  using namespace RigidbodyConstraints;
  const int c = constraints_;
  Vec3 out = v;
  if (c & (angular ? FreezeRotationX : FreezePositionX)) out.x = 0;
  if (c & (angular ? FreezeRotationY : FreezePositionY)) out.y = 0;
  if (c & (angular ? FreezeRotationZ : FreezePositionZ)) out.z = 0;
  return out;
}

void Rigidbody::SetMass(float m) {
  // The floor keeps the mass above zero, which Bullet takes to mean a static body. NaN ends at the
  // floor too, because std::max returns its first argument when the comparison fails.
  mass_ = std::max(1e-4f, m);
  PushProperties();
}
void Rigidbody::SetDrag(float d) {
  drag_ = std::max(0.0f, d);
  PushProperties();
}
void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  PushProperties();
}
void Rigidbody::SetUseGravity(bool g) {
  useGravity_ = g;
  PushProperties();
}
void Rigidbody::SetIsKinematic(bool k) {
  // Without this return, setting the same value again would wipe the stored velocities.
  if (isKinematic_ == k) return;
  isKinematic_ = k;
  velocity_ = Vec3(0.0f);
  angularVelocity_ = Vec3(0.0f);
  PushProperties();
}
void Rigidbody::SetConstraints(int flags) {
  // Bits outside FreezeAll are dropped, and the stored velocities are filtered again so they keep
  // nothing along a newly frozen axis.
  constraints_ = flags & RigidbodyConstraints::FreezeAll;
  velocity_ = Filter(velocity_, false);
  angularVelocity_ = Filter(angularVelocity_, true);
  PushProperties();
}
// Changes the rotation bits only; frozen position axes stay as they were.
void Rigidbody::SetFreezeRotation(bool f) {
  SetConstraints(f ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                   : (constraints_ & ~RigidbodyConstraints::FreezeRotation));
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
  ccdMode_ = m;
  PushProperties();
}
void Rigidbody::SetSleepThreshold(float e) {
  sleepThreshold_ = std::max(0.0f, e);
  PushProperties();
}
void Rigidbody::SetMaxAngularVelocity(float v) { maxAngularVelocity_ = std::max(0.0f, v); }

Vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = BodyOf(*this)) return FromBt(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!Finite(*this, v, "velocity")) return;
  const Vec3 f = Filter(v, false);
  // Stored before the body is looked up, so a velocity set while there is no body is not lost.
  velocity_ = f;
  btRigidBody* b = BodyOf(*this);
  if (!b || isKinematic_) return;
  b->setLinearVelocity(ToBt(f));
  // Bullet does not move a sleeping body, so a new velocity would have no effect without waking
  // it.
  b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = BodyOf(*this)) return FromBt(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!Finite(*this, w, "angular velocity")) return;
  Vec3 f = Filter(w, true);
  const float len = glm::length(f);
  // Scales the whole vector, which keeps the spin axis: with a limit of 7, (0, 14, 0) is
  // multiplied by 0.5 and becomes (0, 7, 0).
  if (len > maxAngularVelocity_ && len > 0) f *= maxAngularVelocity_ / len;
  angularVelocity_ = f;
  btRigidBody* b = BodyOf(*this);
  if (!b || isKinematic_) return;
  b->setAngularVelocity(ToBt(f));
  b->activate(true);
}

// Bullet expects the point as an offset from the centre of mass. Without a body, the transform's
// position stands in for that centre.
Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
  btRigidBody* b = BodyOf(*this);
  if (!b) return velocity_ + glm::cross(angularVelocity_, p - transform().position());
  return FromBt(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
}

// The simulation's pose: with interpolation on, the transform may show one between steps.
Vec3 Rigidbody::position() const {
  // The body's pose is the object's pose times frame (see TeleportBodyToTransform), so the inverse
  // of frame leads back to the object's pose.
  if (BodyRec* r = rec_) return FromBt((r->body()->getWorldTransform() * r->frame.inverse()).getOrigin());
  return transform().position();
}
Quat Rigidbody::rotation() const {
  if (BodyRec* r = rec_) return FromBt((r->body()->getWorldTransform() * r->frame.inverse()).getRotation());
  return transform().rotation();
}

void Rigidbody::TeleportBodyToTransform() {
  if (BodyRec* r = rec_) {
    btRigidBody* b = r->body();
    const btTransform pose = PoseOf(*r->transform) * r->frame;
    b->setWorldTransform(pose);
    // Bullet keeps a second pose for interpolation; left at the old place, it would still describe
    // where the body was before the jump.
    b->setInterpolationWorldTransform(pose);
    b->activate(true);
    // Records the transform version the body now matches, so this change counts as already synced.
    r->syncedVersion = r->transform->worldVersion();
    // Refreshes the broad phase box at once, so queries made before the next step find the body at
    // its new place.
    if (r->inWorld) world_->impl().world->updateSingleAabb(b);
  }
}

void Rigidbody::SetPosition(const Vec3& p) {
  if (!Finite(*this, p, "position")) return;
  // The transform has to move first, since the teleport reads the new pose from it.
  transform().SetPosition(p);
  TeleportBodyToTransform();
}

void Rigidbody::SetRotation(const Quat& q) {
  if (!Finite(*this, q, "rotation")) return;
  transform().SetRotation(q);
  TeleportBodyToTransform();
}

void Rigidbody::MovePosition(const Vec3& p) {
  if (!Finite(*this, p, "position")) return;
  // Only a kinematic body with a record can travel to a target; others jump there now.
  if (!isKinematic_ || !rec_) {
    SetPosition(p);
    return;
  }
  // The target is a full pose. The first move call fills in the half it was not given from the
  // transform, and a later MoveRotation replaces only the rotation, so both calls combine in
  // either order.
  if (!hasMoveTarget) moveRotation = transform().rotation();
  movePosition = p;
  hasMoveTarget = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
  if (!Finite(*this, q, "rotation")) return;
  if (!isKinematic_ || !rec_) {
    SetRotation(q);
    return;
  }
  if (!hasMoveTarget) movePosition = transform().position();
  moveRotation = q;
  hasMoveTarget = true;
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* b = BodyOf(*this)) return FromBt(b->getCenterOfMassPosition());
  return transform().position();
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
  if (!Finite(*this, f, "force")) return;
  btRigidBody* b = BodyOf(*this);
  if (!b || isKinematic_) return;
  const btVector3 v = ToBt(f);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(v); break;
    // Bullet divides by mass, so multiplying first cancels it: an acceleration of 3 on a mass of 2
    // is applied as a force of 6.
    case ForceMode::Acceleration: b->applyCentralForce(v * mass_); break;
    case ForceMode::Impulse: b->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(v * mass_); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(transform().rotation() * f, mode); }

// Inverting the inverse inertia tensor gives the inertia in world axes, which plays the part mass
// plays in AddForce.
void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
  if (!Finite(*this, t, "torque")) return;
  btRigidBody* b = BodyOf(*this);
  if (!b || isKinematic_) return;
  const btVector3 v = ToBt(t);
  // Acceleration modes scale by the inertia so the change does not depend on the body's size.
  const btVector3 scaled = b->getInvInertiaTensorWorld().inverse() * v;
  switch (mode) {
    case ForceMode::Force: b->applyTorque(v); break;
    case ForceMode::Acceleration: b->applyTorque(scaled); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(v); break;
    case ForceMode::VelocityChange: b->applyTorqueImpulse(scaled); break;
  }
  b->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
  if (!Finite(*this, f, "force") || !Finite(*this, p, "force position")) return;
  btRigidBody* b = BodyOf(*this);
  if (!b || isKinematic_) return;
  // The offset is taken from the centre of mass, so a force whose line misses that centre also
  // turns the body.
  const btVector3 v = ToBt(f), rel = ToBt(p) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b->applyForce(v, rel); break;
    case ForceMode::Acceleration: b->applyForce(v * mass_, rel); break;
    case ForceMode::Impulse: b->applyImpulse(v, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(v * mass_, rel); break;
  }
  b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  btRigidBody* b = BodyOf(*this);
  if (!b || isKinematic_ || !Finite(*this, position, "explosion position")) return;
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
    Log::Error("rigid body on \"", name(), "\": explosion values are not finite; ignored");
    return;
  }
  // The nearest point of the body's colliders measures the distance.
  Vec3 nearest = worldCenterOfMass();
  // Starts from the centre of mass, so a body without colliders still has a distance; a collider
  // point replaces it only when closer.
  float best = glm::length(nearest - position);
  for (ColliderRec* c : rec_->colliders) {
    const Vec3 q = c->collider->ClosestPoint(position);
    const float d = glm::length(q - position);
    if (d < best) {
      best = d;
      nearest = q;
    }
  }
  if (radius > 0 && best > radius) return;
  // With radius 10 and a nearest point 4 away, fade is 0.6, so a force of 500 pushes with 300. A
  // radius of zero or less skips both the range check and the fade.
  const float fade = radius > 0 ? 1.0f - best / radius : 1.0f;
  const Vec3 from = position - Vec3(0, upwardsModifier, 0);
  Vec3 dir = worldCenterOfMass() - from;
  // Normalising a near-zero vector could give NaN, so a blast aimed from the centre of mass itself
  // pushes straight up.
  if (glm::length(dir) < 1e-6f) dir = Vec3(0, 1, 0);
  AddForceAtPosition(glm::normalize(dir) * force * fade, nearest, mode);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = BodyOf(*this);
  return b ? !b->isActive() : false;
}

void Rigidbody::Sleep() {
  btRigidBody* b = BodyOf(*this);
  if (!b) return;
  // Velocities are cleared first so the body does not resume its old motion when it wakes.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = BodyOf(*this)) b->activate(true);
}

void Rigidbody::Describe(FieldVisitor& f) {
  // Only settings are listed; velocities and the pending move target are runtime state and stay
  // out.
  f("mass", mass_);
  f("drag", drag_);
  f("angularDrag", angularDrag_);
  f("useGravity", useGravity_);
  f("isKinematic", isKinematic_);
  f("constraints", constraints_);
  f("collisionDetectionMode", ccdMode_);
  f("interpolation", interpolation_);
  f("maxAngularVelocity", maxAngularVelocity_);
  f("sleepThreshold", sleepThreshold_);
}

}  // namespace kf
