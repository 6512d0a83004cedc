/*
 * Ties a joint component in the scene to a Bullet cone-twist constraint. Enabling the component in
 * a live scene creates a JointRec, which the world owns and the component only points to, and
 * marks the joint list dirty. No constraint exists at that point: ResolveJoints builds it once the
 * bodies have records, and rebuilds it when a body or its frame version changes. Disabling or
 * destroying the component takes constraint and record away.
 */
#include "platform/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace kf {

KF_REGISTER_COMPONENT(CharacterJoint);

using namespace phys;

CharacterJoint::~CharacterJoint() {
  if (rec_ && world_) world_->RemoveJoint(*this);
}

void CharacterJoint::OnEnable() {
  Scene* s = scene();
  if (!s || !s->live()) return;
  s->System<PhysicsWorld>().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
  if (rec_ && world_) world_->RemoveJoint(*this);
}

void CharacterJoint::Refresh() {
  if (!rec_ || !world_) return;
  // RemoveJoint clears world_ through SetRec, so the pointer is kept here for the AddJoint that
  // follows.
  PhysicsWorld* w = world_;
  w->RemoveJoint(*this);
  w->AddJoint(*this);
}

void CharacterJoint::Describe(FieldVisitor& f) {
  f("connectedBody", connectedBody);
  f("anchor", anchor);
  f("axis", axis);
  f("swingAxis", swingAxis);
  f("lowTwistLimit", lowTwistLimit);
  f("highTwistLimit", highTwistLimit);
  f("swing1Limit", swing1Limit);
  f("swing2Limit", swing2Limit);
  f("enableCollision", enableCollision);
}

namespace phys {

// Drops only the constraints that touch this body. The JointRecs stay listed and the dirty flag is
// set, so ResolveJoints can build them anew.
void WorldImpl::DropJointsOf(BodyRec* r) {
  for (auto& j : joints) {
    if (!j->constraint || (j->a != r && j->b != r)) continue;
    world->removeConstraint(j->constraint.get());
    j->constraint.reset();
    j->a = j->b = nullptr;
    jointsDirty = true;
  }
}

void WorldImpl::ResolveJoints() {
  jointsDirty = false;
  for (auto& jp : joints) {
    JointRec& j = *jp;
    CharacterJoint& cj = *j.joint;
    Rigidbody* own = cj.gameObject().GetComponent<Rigidbody>();
    BodyRec* a = own ? own->rec() : nullptr;
    Rigidbody* other = cj.connectedBody.get();
    BodyRec* b = other ? other->rec() : nullptr;
    if (j.constraint && (j.a != a || j.b != b || (a && a->frameVersion != j.aVersion) ||
                         (b && b->frameVersion != j.bVersion))) {
      // Bullet's world holds a raw pointer, so the constraint leaves the world before it is freed.
      world->removeConstraint(j.constraint.get());
      j.constraint.reset();
    }
    if (j.constraint) continue;
    if (!a || (other && !b) || a == b) {
      jointsDirty = true;  // a body is not in the world yet; try again next step
      continue;
    }
    // The joint's frame in its object: x along the twist axis, y along the swing axis.
    const Vec3 scale = cj.transform().lossyScale();
    Vec3 x = glm::length(cj.axis) > 1e-6f ? glm::normalize(cj.axis) : Vec3(1, 0, 0);
    Vec3 y = cj.swingAxis - x * glm::dot(cj.swingAxis, x);
    // A swing axis parallel to the twist axis leaves nothing after the projection, so a substitute
    // is picked that is not parallel to x. With both axes at (1, 0, 0), y becomes (0, 1, 0).
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    y = glm::normalize(y - x * glm::dot(y, x));
    const Vec3 z = glm::cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const btTransform inObject(basis, ToBt(cj.anchor * scale));
    const btTransform world0 = PoseOf(*a->transform) * inObject;
    // Bullet's twist range is symmetric: turn the frame so the authored range is centred on it.
    const float lo = glm::radians(std::min(cj.lowTwistLimit, cj.highTwistLimit));
    const float hi = glm::radians(std::max(cj.lowTwistLimit, cj.highTwistLimit));
    // The default limits of -20 and 70 degrees give a turn of -25 degrees here and a half range of
    // 45 below.
    const btTransform twist(btQuaternion(btVector3(1, 0, 0), -(lo + hi) * 0.5f));
    btTransform frameA = a->frame.inverse() * inObject * twist;
    btRigidBody* ba = a->body();
    std::unique_ptr<btConeTwistConstraint> c;
    if (b) {
      const btTransform frameB = b->body()->getWorldTransform().inverse() * world0;
      c = std::make_unique<btConeTwistConstraint>(*ba, *b->body(), frameA, frameB);
    } else {
      // Bullet's one-body form would read frame A as a world frame: pin to the world explicitly.
      c = std::make_unique<btConeTwistConstraint>(*ba, btTypedConstraint::getFixedBody(), frameA, world0);
    }
    const float minSpan = 0.01f;
    // Bullet's first span is the swing about the frame's z axis, hence swing 2 before swing 1. A
    // limit of 0 still leaves 0.01 radians, about 0.57 degrees.
    c->setLimit(std::max(minSpan, glm::radians(std::abs(cj.swing2Limit))),
                std::max(minSpan, glm::radians(std::abs(cj.swing1Limit))), std::max(minSpan, (hi - lo) * 0.5f));
    world->addConstraint(c.get(), !cj.enableCollision);
    j.constraint = std::move(c);
    j.a = a;
    j.b = b;
    j.aVersion = a->frameVersion;
    j.bVersion = b ? b->frameVersion : 0;
    ba->activate(true);
  }
}

}  // namespace phys

void PhysicsWorld::AddJoint(CharacterJoint& j) {
  if (j.rec()) return;
  auto r = std::make_unique<JointRec>();
  r->joint = &j;
  j.SetRec(r.get(), this);
  impl_->joints.push_back(std::move(r));
  impl_->jointsDirty = true;
}

// The constraint leaves Bullet's world first, because erasing the record frees it. The component's
// pointers are cleared before r goes stale.
void PhysicsWorld::RemoveJoint(CharacterJoint& j) {
  JointRec* r = j.rec();
  if (!r) return;
  if (r->constraint) impl_->world->removeConstraint(r->constraint.get());
  j.SetRec(nullptr, nullptr);
  std::erase_if(impl_->joints, [r](const std::unique_ptr<JointRec>& p) { return p.get() == r; });
}

}  // namespace kf
