// Ray, sweep and overlap queries of one world. Filtering by layer happens per
// collider (a body's colliders may sit on different layers); a ray or sweep that
// starts inside a collider does not see it, as in the editors our data comes from.
#include <algorithm>
#include <cmath>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace kf {
namespace phys {
namespace {

// "Unlimited" casts stop here: Bullet's ray maths wants finite ends.
constexpr float kFar = 1.0e4f;
// A sweep hit this close to its start is a shape that overlapped at the start.
constexpr float kStartSlop = 1.0e-4f;

// The coarse test, made once per Bullet object. The object's filter group carries its layer bits,
// so one matching bit lets the whole object through; ColliderPasses then judges the single
// collider that was hit. Objects without a BodyRec are refused here.
bool ProxyPasses(const btBroadphaseProxy* p, const QueryFilter& f) {
  const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (!(p->m_collisionFilterGroup & f.layerMask)) return false;
  if (!f.hitTriggers && !o->hasContactResponse()) return false;
  return RecOf(o) != nullptr;
}

// The fine test for one collider, whose own layer may differ from that of its siblings on a
// compound body. The clamp keeps the shift within 32 bits: layer 5 tests bit 32, and a layer of 40
// would be tested as layer 31.
bool ColliderPasses(const ColliderRec* c, const QueryFilter& f) {
  if (!c) return false;
  if (!((1u << std::clamp(c->collider->gameObject().layer(), 0, 31)) & static_cast<std::uint32_t>(f.layerMask))) return false;
  return f.hitTriggers || !c->trigger;
}

// For a compound shape Bullet reports the child's index in m_triangleIndex. A body with a single
// shape has no such index, so child 0 is taken; without a BodyRec the result is null, which
// ColliderPasses refuses.
ColliderRec* ChildFrom(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
  BodyRec* r = RecOf(o);
  if (!r) return nullptr;
  return r->ChildAt(r->compound && info ? info->m_triangleIndex : 0);
}

// Inside measures in the shape's own space, so a compound's child transform has to be applied on
// top of the object's pose.
btTransform ShapeWorld(const ColliderRec& c) {
  const btCollisionObject* o = c.owner->obj.get();
  if (c.owner->compound) return o->getWorldTransform() * c.owner->compound->getChildTransform(c.child);
  return o->getWorldTransform();
}

// True when p lies strictly inside the collider's shape.
bool Inside(const ColliderRec& c, const btVector3& pWorld) {
  // Once the point is in shape space, position and rotation drop out and each case compares
  // against dims alone. The comparisons are strict, so a point exactly on the surface counts as
  // outside.
  const btVector3 p = ShapeWorld(c).invXform(pWorld);
  switch (c.collider->shape()) {
    case Collider::Shape::Box: {
      const Vec3 h = c.dims;
      return std::abs(p.x()) < h.x && std::abs(p.y()) < h.y && std::abs(p.z()) < h.z;
    }
    case Collider::Shape::Sphere: return p.length2() < c.dims.x * c.dims.x;
    case Collider::Shape::Capsule: {
      // dims holds radius, full height and axis index. With radius 0.5 and height 2 the core
      // segment reaches 0.5 each way; a point 0.9 up the axis is nearest to 0.5, lies 0.4 from it
      // and is inside. A height below twice the radius gives half = 0, which is a sphere.
      const int axis = static_cast<int>(c.dims.z);
      const float half = std::max(0.0f, c.dims.y * 0.5f - c.dims.x);
      btVector3 q(0, 0, 0);  // the nearest point of the capsule's core segment
      q[axis] = std::clamp(p[axis], -half, half);
      return (p - q).length2() < c.dims.x * c.dims.x;
    }
  }
  return false;
}

RaycastHit MakeHit(ColliderRec* c, const btVector3& point, const btVector3& normal, float distance) {
  RaycastHit h;
  h.collider = c->collider;
  h.point = FromBt(point);
  btVector3 n = normal;
  // A zero normal stays zero, because normalizing it would divide by zero.
  if (n.length2() > 0) n.normalize();
  h.normal = FromBt(n);
  h.distance = distance;
  return h;
}

// Serves both ray queries. With `all` null it keeps the nearest hit and shortens the ray as it
// goes; with `all` set it appends every accepted hit instead and leaves `best` and `found`
// untouched.
struct RayCb : btCollisionWorld::RayResultCallback {
  QueryFilter f;
  btVector3 from, to;
  float length;
  std::vector<RaycastHit>* all = nullptr;
  RaycastHit best;
  bool found = false;
  RayCb(const QueryFilter& fl, const btVector3& a, const btVector3& b, float len) : f(fl), from(a), to(b), length(len) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return ProxyPasses(p, f); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    ColliderRec* c = ChildFrom(r.m_collisionObject, r.m_localShapeInfo);
    // Returning the current fraction unchanged discards the hit without shortening the ray, so
    // colliders behind a filtered one, or behind one the ray starts in, can still be found.
    if (!ColliderPasses(c, f) || Inside(*c, from)) return m_closestHitFraction;
    const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The fraction runs from 0 at `from` to 1 at `to`. On a ray 10 long, a fraction of 0.3 gives a
    // point and a distance of 3.
    const btVector3 point = from.lerp(to, r.m_hitFraction);
    RaycastHit h = MakeHit(c, point, n, r.m_hitFraction * length);
    if (all) {
      // The fraction is not narrowed here, otherwise farther colliders would be cut off. Hits
      // therefore arrive in Bullet's traversal order, not by distance.
      all->push_back(h);
      return m_closestHitFraction;
    }
    best = h;
    found = true;
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Keeps the nearest accepted hit of a moving convex shape, narrowing m_closestHitFraction so that
// later candidates must be closer.
struct SweepCb : btCollisionWorld::ConvexResultCallback {
  QueryFilter f;
  btVector3 from, to;
  float length;
  RaycastHit best;
  bool found = false;
  SweepCb(const QueryFilter& fl, const btVector3& a, const btVector3& b, float len) : f(fl), from(a), to(b), length(len) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return ProxyPasses(p, f); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    ColliderRec* c = ChildFrom(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!ColliderPasses(c, f)) return m_closestHitFraction;
    // Measured in world units, not as a fraction: 0.00001 of a sweep 5 long is 0.00005, below the
    // slop, and is dropped. The sweep goes on and can still hit something farther along.
    if (r.m_hitFraction * length < kStartSlop) return m_closestHitFraction;  // overlapped at the start
    const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The hit point is used as a world position as it stands; only the normal may need turning
    // into world space.
    best = MakeHit(c, r.m_hitPointLocal, n, r.m_hitFraction * length);
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Appends to the caller's list. `start` marks where this query's results begin, so duplicates are
// looked for only among its own entries and whatever the list held before is left alone.
struct OverlapCb : btCollisionWorld::ContactResultCallback {
  QueryFilter f;
  const btCollisionObject* query;
  std::vector<Collider*>& out;
  std::size_t start;
  bool firstOnly;
  OverlapCb(const QueryFilter& fl, const btCollisionObject* q, std::vector<Collider*>& o, bool first)
      : f(fl), query(q), out(o), start(o.size()), firstOnly(first) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    // Once firstOnly has its answer the remaining objects are skipped. The same test in
    // addSingleResult is still needed, since one object can deliver several contact points.
    if (firstOnly && out.size() > start) return false;
    return ProxyPasses(p, f);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet also reports points that are near but still apart; those have a positive distance.
    // Exact touching, at distance 0, counts as overlap.
    if (cp.getDistance() > 0) return 0;
    // The query object may come as either side of the pair, and the child index must be taken from
    // the same side as the collider.
    const bool otherIs0 = w0->getCollisionObject() != query;
    const btCollisionObject* o = otherIs0 ? w0->getCollisionObject() : w1->getCollisionObject();
    BodyRec* r = RecOf(o);
    if (!r) return 0;
    ColliderRec* c = r->ChildAt(otherIs0 ? i0 : i1);
    if (!ColliderPasses(c, f)) return 0;
    if (firstOnly && out.size() > start) return 0;
    if (std::find(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), c->collider) == out.end())
      out.push_back(c->collider);
    return 0;
  }
};

btQuaternion AxisYTo(const btVector3& d) {
  // The rotation that takes +Y onto d.
  const btVector3 y(0, 1, 0);
  // The direction must not be zero; both capsule queries check the length first.
  btVector3 dn = d.normalized();
  const float c = y.dot(dn);
  // Near +Y or -Y the cross product below shrinks towards zero and gives no usable axis, so these
  // two cases are answered directly. For -Y, half a turn about X serves.
  if (c > 0.99999f) return btQuaternion::getIdentity();
  if (c < -0.99999f) return btQuaternion(btVector3(1, 0, 0), SIMD_PI);
  // For +X the cross product is -Z and the angle is acos(0), a quarter turn, which carries +Y onto
  // +X.
  return btQuaternion(y.cross(dn).normalized(), std::acos(std::clamp(c, -1.0f, 1.0f)));
}

// Shared by the sphere, capsule and box casts. `hit` may be null and is written only when
// something was found.
bool Sweep(const WorldImpl& w, const btConvexShape& shape, const btQuaternion& rot, const Vec3& origin,
           const Vec3& dir, float maxDistance, const QueryFilter& f, RaycastHit* hit) {
  const float len = glm::length(dir);
  // Written as a negation so that a NaN length is refused along with zero.
  if (!(len > 0)) return false;
  const float dist = std::min(std::isfinite(maxDistance) ? maxDistance : kFar, kFar);
  if (dist < 0) return false;
  const btVector3 from = ToBt(origin);
  // The direction is normalized, so its length does not matter: (0, 0, 2) with a distance of 5
  // ends 5 units along Z.
  const btVector3 to = from + ToBt(dir / len) * dist;
  SweepCb cb(f, from, to, dist);
  // Both ends have the same rotation: the shape slides without turning.
  w.world->convexSweepTest(&shape, btTransform(rot, from), btTransform(rot, to), cb, 0);
  if (cb.found && hit) *hit = cb.best;
  return cb.found;
}

void Overlap(const WorldImpl& w, btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
             std::vector<Collider*>& out, bool firstOnly) {
  // A temporary object that is never added to the world. The callback gets its address to tell the
  // query's side of a contact from the collider's.
  btCollisionObject o;
  o.setCollisionShape(&shape);
  o.setWorldTransform(pose);
  OverlapCb cb(f, &o, out, firstOnly);
  w.world->contactTest(&o, cb);
}

}  // namespace
}  // namespace phys

using namespace phys;

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f,
                           RaycastHit* hit) const {
  const float len = glm::length(dir);
  if (!(len > 0) || maxDistance < 0) return false;
  const float dist = std::min(std::isfinite(maxDistance) ? maxDistance : kFar, kFar);
  const btVector3 from = ToBt(origin), to = from + ToBt(dir / len) * dist;
  RayCb cb(f, from, to, dist);
  impl_->world->rayTest(from, to, cb);
  if (cb.found && hit) *hit = cb.best;
  return cb.found;
}

void PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f,
                              std::vector<RaycastHit>& out) const {
  const float len = glm::length(dir);
  if (!(len > 0) || maxDistance < 0) return;
  const float dist = std::min(std::isfinite(maxDistance) ? maxDistance : kFar, kFar);
  const btVector3 from = ToBt(origin), to = from + ToBt(dir / len) * dist;
  RayCb cb(f, from, to, dist);
  // Switches the callback to collecting. Hits are appended to `out`, which is neither cleared nor
  // sorted.
  cb.all = &out;
  impl_->world->rayTest(from, to, cb);
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance,
                              const QueryFilter& f, RaycastHit* hit) const {
  // A zero or negative radius becomes a tiny sphere, so the cast behaves almost like a ray.
  btSphereShape s(std::max(radius, 1e-4f));
  return Sweep(*impl_, s, btQuaternion::getIdentity(), origin, dir, maxDistance, f, hit);
}

bool PhysicsWorld::CapsuleCast(const Vec3& p1, const Vec3& p2, float radius, const Vec3& dir, float maxDistance,
                               const QueryFilter& f, RaycastHit* hit) const {
  const btVector3 a = ToBt(p1), b = ToBt(p2);
  const float h = (b - a).length();
  // Bullet's capsule height is the distance between the end spheres' centres. Points 1 apart with
  // radius 0.5 make a capsule 2 long overall.
  btCapsuleShape s(std::max(radius, 1e-4f), h);
  // Bullet's capsule stands along Y and has to be turned onto the line between the points.
  // Coinciding points have no direction, and the shape is then a sphere that needs no turn.
  const btQuaternion rot = h > 1e-6f ? AxisYTo(b - a) : btQuaternion::getIdentity();
  return Sweep(*impl_, s, rot, (p1 + p2) * 0.5f, dir, maxDistance, f, hit);
}

bool PhysicsWorld::BoxCast(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, const Vec3& dir,
                           float maxDistance, const QueryFilter& f, RaycastHit* hit) const {
  // Signs are dropped and flat sides get a minimum thickness: (-1, 0, 2) becomes (1, 0.0001, 2).
  btBoxShape s(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  return Sweep(*impl_, s, ToBt(orientation), center, dir, maxDistance, f, hit);
}

void PhysicsWorld::OverlapSphere(const Vec3& c, float r, const QueryFilter& f, std::vector<Collider*>& out,
                                 bool firstOnly) const {
  btSphereShape s(std::max(r, 1e-4f));
  Overlap(*impl_, s, btTransform(btQuaternion::getIdentity(), ToBt(c)), f, out, firstOnly);
}

void PhysicsWorld::OverlapCapsule(const Vec3& p1, const Vec3& p2, float r, const QueryFilter& f,
                                  std::vector<Collider*>& out, bool firstOnly) const {
  const btVector3 a = ToBt(p1), b = ToBt(p2);
  const float h = (b - a).length();
  // Built like the capsule in CapsuleCast: the two points are the centres of the end spheres, not
  // the tips.
  btCapsuleShape s(std::max(r, 1e-4f), h);
  const btQuaternion rot = h > 1e-6f ? AxisYTo(b - a) : btQuaternion::getIdentity();
  Overlap(*impl_, s, btTransform(rot, (a + b) * 0.5f), f, out, firstOnly);
}

void PhysicsWorld::OverlapBox(const Vec3& c, const Vec3& halfExtents, const Quat& q, const QueryFilter& f,
                              std::vector<Collider*>& out, bool firstOnly) const {
  btBoxShape s(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  Overlap(*impl_, s, btTransform(ToBt(q), ToBt(c)), f, out, firstOnly);
}

}  // namespace kf
