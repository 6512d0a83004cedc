/*
 * Keeps a Bullet world in step with the colliders, rigid bodies and joints of one scene. A
 * collider gets a record with its shape and is then homed: solid ones under a registered body
 * become part of that body, the rest get a Bullet object of their own. Changes follow one pattern:
 * take the object out of the world, rebuild its shape, frame and properties, then add it back,
 * which also recomputes its collision filter. Records own the Bullet objects and shapes, while
 * components hold plain pointers to their records, so those pointers are cleared whenever a record
 * goes.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"

namespace kf {
namespace phys {

// Takes world position and rotation only; scale has no place in a btTransform and goes into the
// shape sizes and centre offsets instead.
btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

bool FinitePose(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  const btQuaternion q = t.getRotation();
  return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
         std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

namespace {
// A pose Bullet can take: a transform holding NaN (bad data, a zero-length normalise)
// is put at the origin instead, with an error, rather than poisoning the world.
btTransform SafePose(const Transform& t) {
  btTransform p = PoseOf(t);
  // The test runs on the converted transform, so a rotation that turns into NaN during the
  // conversion is caught as well.
  if (FinitePose(p)) return p;
  Log::Error("\"", t.gameObject().name, "\" has a position or rotation that is not a number: its physics starts at the origin");
  return btTransform::getIdentity();
}
}  // namespace

// The offset is multiplied by the world scale per axis because the pose it is combined with
// carries none: a centre of (0, 1, 0) under a scale of 2 lies at (0, 2, 0).
btTransform ShapeFrameInOwn(const Collider& c) {
  return btTransform(btQuaternion::getIdentity(), ToBt(c.localCenter() * c.transform().lossyScale()));
}

WorldImpl& ImplOf(const PhysicsWorld& w) { return w.impl(); }

Vec3 ShapeDims(const Collider& col, bool report) {
  // Sizes from data may be zero, negative or not numbers: the shape keeps a small
  // positive size and the author hears of it.
  const float kMin = 1e-3f;
  Vec3 d = col.WorldDimensions();
  // Only the leading entries are sizes: three for a box, two for a capsule, one for a sphere. A
  // capsule's third entry is its axis index, where 0 is valid, so it must not be raised to the
  // minimum.
  const int used = col.shape() == Collider::Shape::Box ? 3 : col.shape() == Collider::Shape::Capsule ? 2 : 1;
  // Written as !(d >= kMin) because every comparison with NaN is false, so this form catches NaN
  // along with zero and negative sizes; isfinite then catches infinity.
  for (int i = 0; i < used; ++i)
    if (!(d[i] >= kMin) || !std::isfinite(d[i])) {
      if (report) Log::Error("collider on \"", col.name(), "\" has a size that is not a positive number; ", kMin, " is used");
      d[i] = kMin;
    }
  return d;
}
// The cast relies on both rebuild methods storing a BodyRec as the user pointer; an object with
// any other user pointer must not enter this world.
BodyRec* RecOf(const btCollisionObject* o) { return o ? static_cast<BodyRec*>(o->getUserPointer()) : nullptr; }

WorldImpl::WorldImpl(PhysicsWorld& o) : owner(o) {
  const PhysicsSettings& s = PhysicsSettings::Get();
  // Bullet's default pools hold 4096 contact manifolds and 4096 collision
  // algorithms (4.4 MB, allocated up front per world); a floor of the game has
  // a few hundred bodies and far fewer touching pairs. Past the pools Bullet
  // allocates from the heap, so a crowded moment costs speed, never contacts.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 512;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<Dispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The Bullet world keeps raw pointers to the parts built above, so they are created first and
  // have to outlive it.
  world = std::make_unique<DynamicsWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(ToBt(s.gravity));
  // Static scenery is re-bounded by hand when it moves; only awake objects need it every step.
  world->setForceUpdateAllAabbs(false);
  btContactSolverInfo& info = world->getSolverInfo();
  info.m_numIterations = s.solverIterations;
  info.m_restitutionVelocityThreshold = s.bounceThreshold;
}

// Constraints go before the bodies they refer to, and objects leave the world before their records
// are freed. The components may live on, so their record pointers are cleared last.
WorldImpl::~WorldImpl() {
  for (auto& j : joints)
    if (j->constraint) world->removeConstraint(j->constraint.get());
  for (auto& r : recs) RemoveFromWorld(*r);
  for (auto& c : colliders) c->collider->SetRec(nullptr, nullptr);
  // Trigger records can also name a rigid body, but only the record of kind Body is the one that
  // body points back to.
  for (auto& r : recs)
    if (r->rb && r->kind == BodyKind::Body) r->rb->SetRec(nullptr, nullptr);
  for (auto& j : joints) j->joint->SetRec(nullptr, nullptr);
}

// The vector owns the record through a unique_ptr, so the returned pointer stays valid when the
// vector grows, until DeleteRec. The depth counts ancestors: 0 for a root object, 2 for a
// grandchild. It is taken once here and used by SortBodies.
BodyRec* WorldImpl::NewRec(BodyKind kind, Transform* t, Rigidbody* rb) {
  auto r = std::make_unique<BodyRec>();
  r->kind = kind;
  r->transform = t;
  r->rb = rb;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++r->depth;
  BodyRec* raw = r.get();
  recs.push_back(std::move(r));
  return raw;
}

// Everything that refers to the record is undone first, since the final erase frees it together
// with its Bullet object. Callers must have moved or cleared the owner pointers of its colliders.
void WorldImpl::DeleteRec(BodyRec* r) {
  DropJointsOf(r);
  RemoveFromWorld(*r);
  if (r->kind == BodyKind::Trigger) --triggerCount;
  std::erase(bodyOrder, r);
  std::erase_if(recs, [r](const std::unique_ptr<BodyRec>& p) { return p.get() == r; });
}

// Replaces the shape held by the collider's record and refreshes the values cached beside it. Any
// Bullet object still using the old shape would be left with a dangling pointer, so the collider
// has to be detached first, as RefreshCollider does.
void WorldImpl::BuildShape(ColliderRec& c) {
  Collider& col = *c.collider;
  const Vec3 d = ShapeDims(col, true);
  c.layer = col.gameObject().layer();
  c.trigger = col.isTrigger();
  c.id = col.physicsId();
  c.material = &col.materialOrDefault();
  c.dims = d;
  const float kMin = 1e-3f;
  switch (col.shape()) {
    case Collider::Shape::Box: {
      const Vec3 h = glm::max(d, Vec3(kMin));
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // The margin is capped at a quarter of the smallest half size so that thin boxes are not
      // mostly margin: half sizes of (0.5, 0.5, 0.05) give 0.0125 instead of 0.04.
      box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
      // The sizes are half extents, hence the factor 8. Volumes serve as weights when RebuildBody
      // places the centre of a body with several colliders.
      c.volume = 8 * h.x * h.y * h.z;
      c.shape = std::move(box);
      break;
    }
    case Collider::Shape::Sphere: {
      const float r = std::max(d.x, kMin);
      c.shape = std::make_unique<btSphereShape>(r);
      c.volume = 4.18879f * r * r * r;
      break;
    }
    case Collider::Shape::Capsule: {
      const float r = std::max(d.x, kMin);
      // Bullet wants the length between the two cap centres, not the full height: radius 0.5 and
      // height 2 give 1. A height below twice the radius gives 0, which leaves a sphere.
      const float cyl = std::max(0.0f, d.y - 2 * r);
      const int axis = static_cast<int>(d.z);
      if (axis == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (axis == 2) c.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else c.shape = std::make_unique<btCapsuleShape>(r, cyl);
      c.volume = 3.14159f * r * r * cyl + 4.18879f * r * r * r;
      break;
    }
  }
}

// A body enters the broadphase once, so its group and mask are the union over its colliders:
// layers 3 and 8 give the group bits 8 + 256 = 264. A pair that passes here may therefore still
// hold colliders whose own layers do not match.
void WorldImpl::ComputeFilter(BodyRec& r) {
  const PhysicsSettings& s = PhysicsSettings::Get();
  std::uint32_t group = 0, mask = 0;
  for (ColliderRec* c : r.colliders) {
    // Clamped because shifting a 32-bit value by a negative count or by 32 and more is undefined.
    const int l = std::clamp(c->layer, 0, 31);
    group |= 1u << l;
    mask |= s.MaskFor(l);
  }
  if (r.colliders.empty()) group = 1u;  // a body without colliders touches nothing
  r.group = static_cast<int>(group);
  r.mask = r.colliders.empty() ? 0 : static_cast<int>(mask);
}

void WorldImpl::AddToWorld(BodyRec& r) {
  // A repeated call does nothing, and neither does a call for a record whose Bullet object has not
  // been built yet.
  if (r.inWorld || !r.obj) return;
  ComputeFilter(r);
  if (btRigidBody* b = r.body()) world->addRigidBody(b, r.group, r.mask);
  else world->addCollisionObject(r.obj.get(), r.group, r.mask);
  r.inWorld = true;
  // addRigidBody hands every body the world's gravity; ours may not use it.
  if (btRigidBody* b = r.body())
    if (r.rb && !r.rb->useGravity()) b->setGravity(btVector3(0, 0, 0));
}

void WorldImpl::RemoveFromWorld(BodyRec& r) {
  if (!r.inWorld) return;
  if (btRigidBody* b = r.body()) world->removeRigidBody(b);
  else world->removeCollisionObject(r.obj.get());
  r.inWorld = false;
}

// Builds or refreshes the object of a static or trigger record, which holds exactly one collider;
// at() throws if it has none.
void WorldImpl::RebuildStandalone(BodyRec& r) {
  RemoveFromWorld(r);
  ColliderRec& c = *r.colliders.at(0);
  c.owner = &r;
  c.child = 0;
  r.frame = ShapeFrameInOwn(*c.collider);
  c.inObject = r.frame;
  c.seenVersion = c.collider->transform().worldVersion();
  if (!r.obj) r.obj = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *r.obj;
  o.setUserPointer(&r);
  o.setCollisionShape(c.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // Bullet still finds the overlaps of an object with this flag but applies no push for them.
  if (r.kind == BodyKind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // The pose and shape must be final before AddToWorld, because Bullet computes the broadphase
  // bounds as the object is added.
  o.setWorldTransform(SafePose(*r.transform) * r.frame);
  // Asleep, scenery is skipped by Bullet's per-step bounds update; it is re-bounded by
  // hand when it moves. Triggers stay awake: the trigger pass reads their bounds.
  if (r.kind == BodyKind::Static) o.forceActivationState(ISLAND_SLEEPING);
  r.syncedVersion = r.transform->worldVersion();
  ++r.frameVersion;
  AddToWorld(r);
}

// Rebuilds a body from its current collider list, so callers change the list first and then call
// this. The Bullet body itself is created once and reused later, which keeps its velocity across
// collider changes.
void WorldImpl::RebuildBody(BodyRec& r) {
  RemoveFromWorld(r);
  DropJointsOf(&r);
  const btTransform pose = SafePose(*r.transform);
  const btTransform poseInv = pose.inverse();
  // Each collider's frame relative to the body's transform.
  for (std::size_t i = 0; i < r.colliders.size(); ++i) {
    ColliderRec& c = *r.colliders[i];
    c.owner = &r;
    // This index equals the child's position in the compound, since the children are added below
    // in the same order.
    c.child = static_cast<int>(i);
    const Transform& ct = c.collider->transform();
    c.inObject = (&ct == r.transform) ? ShapeFrameInOwn(*c.collider)
                                      : poseInv * PoseOf(ct) * ShapeFrameInOwn(*c.collider);
    c.seenVersion = ct.worldVersion();
  }
  btCollisionShape* shape = nullptr;
  // The body may still point at this compound, which is harmless only while it is out of the
  // world; the new shape is set before it goes back.
  r.compound.reset();
  if (r.colliders.empty()) {
    if (!r.empty) r.empty = std::make_unique<btEmptyShape>();
    shape = r.empty.get();
    r.frame = btTransform::getIdentity();
  } else if (r.colliders.size() == 1) {
    shape = r.colliders[0]->shape.get();
    // With a single collider no compound is needed: the body's frame becomes the collider's frame,
    // including any rotation relative to the body's transform.
    r.frame = r.colliders[0]->inObject;
  } else {
    // The body turns about the volume-weighted middle of its colliders.
    btVector3 com(0, 0, 0);
    float total = 0;
    for (ColliderRec* c : r.colliders) {
      com += c->inObject.getOrigin() * c->volume;
      total += c->volume;
    }
    // A volume of 8 at x = 0 and one of 2 at x = 5 put the middle at x = 1; the second child then
    // sits at x = 4 in the compound.
    if (total > 0) com /= total;
    r.frame = btTransform(btQuaternion::getIdentity(), com);
    // Bullet turns a body about its origin, so the children are shifted back by the frame while
    // the body's pose is shifted forward by it. Together they leave each collider where its
    // transform says.
    const btTransform frameInv = r.frame.inverse();
    r.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.colliders.size()));
    for (ColliderRec* c : r.colliders) r.compound->addChildShape(frameInv * c->inObject, c->shape.get());
    shape = r.compound.get();
  }
  if (!r.obj) {
    // The mass and inertia here are only starting values; ApplyBodyProperties sets the real ones
    // before the body is added.
    btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, shape, btVector3(1, 1, 1));
    r.obj = std::make_unique<btRigidBody>(ci);
    Rigidbody& rb = *r.rb;
    btRigidBody* b = r.body();
    b->setUserPointer(&r);
    b->setWorldTransform(pose * r.frame);
    // Bullet derives a kinematic body's velocity from the difference between these two poses, so
    // both are set together to keep a placement from counting as motion.
    b->setInterpolationWorldTransform(b->getWorldTransform());
    r.kinematic = rb.isKinematic();
    ApplyBodyProperties(r, false);
  } else {
    btRigidBody* b = r.body();
    b->setCollisionShape(shape);
    b->setWorldTransform(pose * r.frame);
    b->setInterpolationWorldTransform(b->getWorldTransform());
    ApplyBodyProperties(r, false);
  }
  r.syncedVersion = r.transform->worldVersion();
  ++r.frameVersion;
  jointsDirty = true;
  AddToWorld(r);
}

// Copies the component's settings into the Bullet body. It works both in and out of the world, and
// leaves velocities alone except on frozen axes, for kinematic bodies or when a reset is asked
// for.
void WorldImpl::ApplyBodyProperties(BodyRec& r, bool resetVelocities) {
  btRigidBody* b = r.body();
  Rigidbody& rb = *r.rb;
  const PhysicsSettings& s = PhysicsSettings::Get();
  // Only a switch between kinematic and dynamic needs the body taken out and added again. The
  // comparison needs the old value, so r.kinematic is updated near the end.
  const bool readd = r.inWorld && r.kinematic != rb.isKinematic();
  if (readd) RemoveFromWorld(r);
  const bool kin = rb.isKinematic();
  // The static bit is cleared too because setMassProps sets it for a mass of 0, as a kinematic
  // body has.
  int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b->setCollisionFlags(flags);
  btCollisionShape* shape = b->getCollisionShape();
  if (kin) {
    b->setMassProps(0, btVector3(0, 0, 0));
  } else {
    const float m = std::max(rb.mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    // An empty shape offers no usable inertia, so a small one is made up from the mass: mass 2
    // gives 0.2 on each axis. Zero would stop the body from turning at all.
    if (r.colliders.empty()) inertia = btVector3(1, 1, 1) * (m * 0.1f);
    else shape->calculateLocalInertia(m, inertia);
    b->setMassProps(m, inertia);
  }
  b->updateInertiaTensor();
  // Drag is "a fraction of the velocity per second at a 0.02 s step"; Bullet damps per
  // second as (1 - d)^dt, so convert at the nominal step.
  auto damping = [](float drag) {
    if (drag <= 0) return 0.0f;
    // A drag of 1 gives 1 - 1.02^-50, about 0.63. Over one 0.02 s step Bullet then keeps 0.37^0.02
    // of the speed, which is 1 / 1.02 again.
    return std::clamp(1.0f - std::pow(1.0f + drag * 0.02f, -50.0f), 0.0f, 1.0f);
  };
  b->setDamping(damping(rb.drag()), damping(rb.angularDrag()));
  // The settings' speeds stand for the default threshold; others scale with its root.
  const float sleepScale = std::sqrt(rb.sleepThreshold() / 0.005f);
  // A threshold of 0.005 gives a scale of 1, and 0.02 gives 2, doubling both speeds below which
  // the body may fall asleep.
  b->setSleepingThresholds(s.sleepLinearVelocity * sleepScale, s.sleepAngularVelocity * sleepScale);
  if (rb.sleepThreshold() <= 0) b->setActivationState(DISABLE_DEACTIVATION);
  else if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
  const int c = rb.constraints();
  using namespace RigidbodyConstraints;
  // A factor of 0 blocks forces and impulses along that axis. Constraints of 120 give a linear
  // factor of (1, 1, 0) and an angular one of (0, 0, 0).
  b->setLinearFactor(btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1, (c & FreezePositionZ) ? 0 : 1));
  b->setAngularFactor(btVector3((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1, (c & FreezeRotationZ) ? 0 : 1));
  if (rb.useGravity()) {
    // The flag and the body's own gravity are changed together: without the flag, Bullet would
    // give the body the world's gravity again when it is added or when that gravity changes.
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(world->getGravity());
  } else {
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
  // Continuous collision: a body moving more than a fifth of its thinnest size in one step is
  // swept, so launch speeds never carry it through a wall.
  if (rb.collisionDetectionMode() != CollisionDetectionMode::Discrete && !kin && shape) {
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 half = (mx - mn) * 0.5f;
    const float thin = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
    // Bounds with half sizes (0.5, 0.5, 0.1) give a thickness of 0.1: moves beyond 0.02 in a step
    // are swept with a sphere of radius 0.08, which stays inside the shape.
    b->setCcdMotionThreshold(thin * 0.2f);
    b->setCcdSweptSphereRadius(thin * 0.8f);
  } else {
    // A threshold of 0 switches the sweep off in Bullet, which matters when a body changes back to
    // discrete or becomes kinematic.
    b->setCcdMotionThreshold(0);
  }
  if (kin || resetVelocities) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    // Frozen axes keep no velocity: Bullet integrates a set velocity whatever the factors say.
    b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
    b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
  }
  r.kinematic = kin;
  if (readd) AddToWorld(r);
  // A sleeping body would not react to new settings until something touched it, so it is woken.
  b->activate(true);
}

// Expects a built shape and no current owner. A trigger gets its own record even under a body,
// because it must not add to that body's shape or mass; the record remembers the body instead.
void WorldImpl::HomeCollider(ColliderRec& c) {
  Collider& col = *c.collider;
  Rigidbody* rb = col.gameObject().GetComponentInParent<Rigidbody>();
  BodyRec* body = rb ? rb->rec() : nullptr;
  if (body && !col.isTrigger()) {
    body->colliders.push_back(&c);
    RebuildBody(*body);
    return;
  }
  BodyRec* r = NewRec(col.isTrigger() ? BodyKind::Trigger : BodyKind::Static, &col.transform(), body ? rb : nullptr);
  if (r->kind == BodyKind::Trigger) ++triggerCount;
  r->colliders.push_back(&c);
  RebuildStandalone(*r);
}

// Leaves the collider's record alive without an owner, ready to be homed again or erased. A body
// carries on with its remaining colliders, while a standalone record has no use without its only
// one and is deleted.
void WorldImpl::DetachCollider(ColliderRec& c) {
  BodyRec* r = c.owner;
  c.owner = nullptr;
  if (!r) return;
  if (r->kind == BodyKind::Body) {
    std::erase(r->colliders, &c);
    RebuildBody(*r);
  } else {
    r->colliders.clear();
    DeleteRec(r);
  }
}

void WorldImpl::SortBodies() {
  bodyOrder.clear();
  for (auto& r : recs)
    if (r->kind == BodyKind::Body) bodyOrder.push_back(r.get());
  // Parents come before their children; the stable sort keeps bodies of equal depth in the order
  // of their records.
  std::stable_sort(bodyOrder.begin(), bodyOrder.end(), [](BodyRec* a, BodyRec* b) { return a->depth < b->depth; });
}

void WorldImpl::MigrateStrays() {
  // An object moved to another scene (kept across loads) takes its physics along.
  std::vector<Collider*> cols;
  std::vector<Rigidbody*> bodies;
  std::vector<CharacterJoint*> js;
  // The strays are collected before anything is removed, since removal erases from the very lists
  // walked here.
  for (auto& r : recs) {
    if (r->transform->gameObject().scene() == &owner.scene()) continue;
    for (ColliderRec* c : r->colliders) cols.push_back(c->collider);
    if (r->kind == BodyKind::Body) bodies.push_back(r->rb);
  }
  for (auto& j : joints)
    if (j->joint->scene() != &owner.scene()) js.push_back(j->joint);
  if (cols.empty() && bodies.empty() && js.empty()) return;
  std::vector<std::pair<Vec3, Vec3>> velocities;
  // Velocities are read while the bodies still have their records, because removal destroys the
  // Bullet bodies that carry the motion.
  for (Rigidbody* rb : bodies) velocities.emplace_back(rb->velocity(), rb->angularVelocity());
  // Out of this world completely first, so nothing is re-homed here on the way.
  for (CharacterJoint* j : js) owner.RemoveJoint(*j);
  for (Collider* c : cols) owner.RemoveCollider(*c);
  for (Rigidbody* rb : bodies) owner.RemoveBody(*rb);
  // Bodies join the new world before colliders and joints, so that each collider finds its body's
  // record when it is homed. A component whose scene is not live, or which is disabled, stays
  // unregistered.
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody* rb = bodies[i];
    Scene* s = rb->scene();
    if (!s || !s->live() || !rb->isActiveAndEnabled()) continue;
    s->System<PhysicsWorld>().AddBody(*rb);
    rb->SetVelocity(velocities[i].first);
    rb->SetAngularVelocity(velocities[i].second);
  }
  for (Collider* c : cols)
    if (Scene* s = c->scene(); s && s->live() && c->isActiveAndEnabled()) s->System<PhysicsWorld>().AddCollider(*c);
  for (CharacterJoint* j : js)
    if (Scene* s = j->scene(); s && s->live() && j->isActiveAndEnabled()) s->System<PhysicsWorld>().AddJoint(*j);
}

}  // namespace phys

using namespace phys;

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<WorldImpl>(*this)) {
  // The flag is static, so the warning appears once per process however many worlds are created.
  if (!PhysicsModule::Running()) {
    static bool warned = false;
    if (!warned)
      Log::Warning("a physics world was created but no physics module runs: bodies will not move "
                   "(the app's InitModules adds it; tests add a PhysicsModule)");
    warned = true;
  }
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::MigrateStrays() { impl_->MigrateStrays(); }

// Pairs are stored with the smaller id first in a sorted list, so the order of the arguments does
// not matter: (7, 3) is looked up as (3, 7).
bool WorldImpl::Ignored(std::uint64_t a, std::uint64_t b) const {
  if (ignored.empty()) return false;
  const auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  return std::binary_search(ignored.begin(), ignored.end(), key);
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  const std::uint64_t x = a.physicsId(), y = b.physicsId();
  const auto key = x < y ? std::make_pair(x, y) : std::make_pair(y, x);
  auto& v = impl_->ignored;
  // Inserting at the lower bound keeps the list sorted, which the binary search in Ignored depends
  // on. Repeating a request changes nothing.
  auto it = std::lower_bound(v.begin(), v.end(), key);
  const bool present = it != v.end() && *it == key;
  if (ignore && !present) v.insert(it, key);
  if (!ignore && present) v.erase(it);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return impl_->Ignored(a.physicsId(), b.physicsId());
}
void PhysicsWorld::ShowBetweenSteps(float alpha) { impl_->ShowBetweenSteps(alpha); }
void PhysicsWorld::RestoreStepPoses() { impl_->RestoreStepPoses(); }

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodyOrder.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

void PhysicsWorld::AddCollider(Collider& c) {
  // A collider that already has a record is left as it is, so adding twice is harmless.
  if (c.rec()) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = &c;
  ColliderRec* raw = rec.get();
  // The shape and its volume must exist before HomeCollider, which may build a body from them at
  // once.
  impl_->BuildShape(*raw);
  impl_->colliders.push_back(std::move(rec));
  c.SetRec(raw, this);
  impl_->HomeCollider(*raw);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderRec* rec = c.rec();
  if (!rec) return;
  // Detaching comes first because the record erased below owns the shape that a Bullet object may
  // still be using.
  impl_->DetachCollider(*rec);
  c.SetRec(nullptr, nullptr);
  std::erase_if(impl_->colliders, [rec](const std::unique_ptr<ColliderRec>& p) { return p.get() == rec; });
}

// Applies changed sizes, layer or trigger state. The collider is homed afresh because a change of
// the trigger state also changes where it belongs.
void PhysicsWorld::RefreshCollider(Collider& c) {
  ColliderRec* rec = c.rec();
  if (!rec) return;
  impl_->DetachCollider(*rec);
  impl_->BuildShape(*rec);
  impl_->HomeCollider(*rec);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.rec()) return;
  BodyRec* r = impl_->NewRec(BodyKind::Body, &rb.transform(), &rb);
  rb.SetRec(r, this);
  // Colliders below it that are not under a nearer body join it, leaving their old home.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
    ColliderRec* cr = c->rec();
    // Skips colliders without a record, those registered in another world and those whose nearest
    // body is a different one.
    if (!cr || c->world() != this || c->gameObject().GetComponentInParent<Rigidbody>() != &rb) continue;
    impl_->DetachCollider(*cr);
    if (c->isTrigger()) {
      BodyRec* t = impl_->NewRec(BodyKind::Trigger, &c->transform(), &rb);
      ++impl_->triggerCount;
      t->colliders.push_back(cr);
      impl_->RebuildStandalone(*t);
    } else {
      // Solid colliders are only gathered here, so the body is built once after the loop rather
      // than once per collider.
      r->colliders.push_back(cr);
    }
  }
  impl_->RebuildBody(*r);
  if (btRigidBody* b = r->body()) {
    // The factors keep a frozen axis from starting with a velocity that Bullet would go on
    // integrating.
    b->setLinearVelocity(ToBt(rb.velocity()) * b->getLinearFactor());
    b->setAngularVelocity(ToBt(rb.angularVelocity()) * b->getAngularFactor());
  }
  // The new record is missing from bodyOrder until this call, and both bodyCount and SetGravity
  // work from that list.
  impl_->SortBodies();
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  BodyRec* r = rb.rec();
  if (!r) return;
  // A copy, because the record's own list is cleared before the colliders are homed again. The
  // body's triggers have records of their own and are added from those.
  std::vector<ColliderRec*> orphans = r->colliders;
  for (auto& t : impl_->recs)
    if (t->kind == BodyKind::Trigger && t->rb == &rb) orphans.push_back(t->colliders.at(0));
  // Cleared before the homing below: HomeCollider still finds this component among the parents,
  // and only the missing record tells it not to attach to the body.
  rb.SetRec(nullptr, nullptr);
  for (ColliderRec* c : orphans) {
    // Such a collider is a trigger with its own record, which still names the departing body and
    // so has to go as well.
    if (c->owner != r) {
      BodyRec* t = c->owner;
      c->owner = nullptr;
      t->colliders.clear();
      impl_->DeleteRec(t);
    }
    c->owner = nullptr;
  }
  r->colliders.clear();
  impl_->DeleteRec(r);
  // The colliders stay as scenery (or, for triggers, stand alone) until they are re-enabled.
  for (ColliderRec* c : orphans) impl_->HomeCollider(*c);
  impl_->SortBodies();
}

void PhysicsWorld::RefreshBody(Rigidbody& rb) {
  // Velocities are kept, apart from the cases ApplyBodyProperties zeroes itself.
  if (BodyRec* r = rb.rec()) impl_->ApplyBodyProperties(*r, false);
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->world->setGravity(ToBt(g));
  // Bullet copies gravity into bodies as they are added; sleeping ones must hear of it too.
  for (BodyRec* r : impl_->bodyOrder) {
    btRigidBody* b = r->body();
    // A kinematic body is skipped; it takes the world's current gravity in ApplyBodyProperties if
    // it turns dynamic.
    if (!r->rb->useGravity() || r->kinematic) continue;
    b->setGravity(ToBt(g));
    b->activate(true);
  }
}

void PhysicsWorld::RefilterAll() {
  for (auto& r : impl_->recs) {
    for (ColliderRec* c : r->colliders) c->layer = c->collider->gameObject().layer();
    // Bullet takes the group and mask when an object is added, so new layers or a new layer matrix
    // take effect only by removing and adding it again.
    impl_->RemoveFromWorld(*r);
    impl_->AddToWorld(*r);
  }
}

}  // namespace kf
