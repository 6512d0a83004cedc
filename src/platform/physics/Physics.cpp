/*
 * Forwards static physics calls to the PhysicsWorld of each loaded scene, so callers need not know
 * which scene holds a collider. A query first turns its mask and trigger option into one
 * QueryFilter, then runs it on the worlds in turn. Casts keep the nearest hit over all worlds,
 * overlaps append to one list, and checks stop asking once something is found. Gravity, the layer
 * matrix and the trigger default live in the shared PhysicsSettings; gravity and layer changes are
 * also pushed to the existing worlds.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneSet.h"
#include "platform/time/Time.h"

namespace kf {
namespace {

QueryFilter FilterOf(int mask, QueryTriggerInteraction q) {
  QueryFilter f;
  f.layerMask = mask;
  // UseGlobal is resolved when the query is made, so a later change of the setting affects later
  // queries only. Any value other than UseGlobal and Collide leaves triggers out.
  f.hitTriggers = q == QueryTriggerInteraction::UseGlobal ? PhysicsSettings::Get().queriesHitTriggers
                                                          : q == QueryTriggerInteraction::Collide;
  return f;
}

// Worlds of the loaded scenes, active first. Queries of a world that does not exist find nothing.
template <class F>
void ForWorlds(F&& f) {
  // Without a current scene set nothing is called, so queries report no hit and setters change
  // only the shared settings.
  SceneSet* set = SceneSet::Current();
  if (!set) return;
  for (Scene* s : set->loaded())
    if (auto* w = s->GetSystem<PhysicsWorld>()) f(*w);
}

// Runs the cast in each world and keeps the closest hit. The comparison is strict, so at equal
// distance the earlier world, the active scene's first, wins.
template <class Cast>
bool Nearest(RaycastHit* out, Cast&& cast) {
  bool any = false;
  RaycastHit best;
  ForWorlds([&](PhysicsWorld& w) {
    RaycastHit h;
    if (cast(w, &h) && (!any || h.distance < best.distance)) {
      best = h;
      any = true;
    }
  });
  // On a miss the caller's hit is left as it was; only the return value tells.
  if (any && out) *out = best;
  return any;
}

}  // namespace

Vec3 Physics::gravity() { return PhysicsSettings::Get().gravity; }

void Physics::SetGravity(const Vec3& g) {
  // The setting keeps the value even when no world is loaded to receive it.
  PhysicsSettings::Get().gravity = g;
  ForWorlds([&](PhysicsWorld& w) { w.SetGravity(g); });
}

bool Physics::autoSimulation() { return Time::autoSimulation(); }

void Physics::SetAutoSimulation(bool on) {
  Time::SetAutoSimulation(on);
}

// Steps whether or not automatic simulation is on; the switch is not consulted here.
void Physics::Simulate(float step) { PhysicsModule::StepAll(step); }

void Physics::SyncTransforms() {
  ForWorlds([](PhysicsWorld& w) { w.SyncTransforms(); });
}

bool Physics::queriesHitTriggers() { return PhysicsSettings::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsSettings::Get().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  // The matrix stores which layers collide, hence the negation. It is changed before the worlds
  // refilter, so they have the new entry to work from.
  PhysicsSettings::Get().SetLayersCollide(a, b, !ignore);
  ForWorlds([](PhysicsWorld& w) { w.RefilterAll(); });
}

// Only the scene of the first collider is asked, so both must belong to it. Nothing is recorded
// when that scene is missing or not live.
void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  Scene* s = a.scene();
  if (!s || !s->live()) return;
  s->System<PhysicsWorld>().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  Scene* s = a.scene();
  // Unlike the setter, this accepts a scene without a physics world and answers false for it.
  auto* w = s ? s->GetSystem<PhysicsWorld>() : nullptr;
  return w && w->GetIgnoreCollision(a, b);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsSettings::Get().LayersCollide(a, b); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, Q q) {
  RaycastHit h;
  return Raycast(origin, direction, h, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      Q q) {
  const QueryFilter f = FilterOf(layerMask, q);
  return Nearest(&hit, [&](PhysicsWorld& w, RaycastHit* h) { return w.Raycast(origin, direction, maxDistance, f, h); });
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask, Q q) {
  std::vector<RaycastHit> out;
  const QueryFilter f = FilterOf(layerMask, q);
  ForWorlds([&](PhysicsWorld& w) { w.RaycastAll(origin, direction, maxDistance, f, out); });
  // Each world appends its own hits, so the joined list has to be sorted as a whole. The stable
  // sort keeps the order of worlds for hits at equal distance.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, int layerMask, Q q) {
  RaycastHit h;
  return Linecast(start, end, h, layerMask, q);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask, Q q) {
  const Vec3 d = end - start;
  const float len = glm::length(d);
  // Coinciding ends give no direction to cast along. Written as a negation, the test also turns
  // away a NaN length.
  if (!(len > 0)) return false;
  // The direction is passed unnormalised with its length as the reach: from (0, 0, 0) to (3, 4, 0)
  // the reach is 5. This relies on maxDistance being a distance in world units, not a multiple of
  // the direction.
  return Raycast(start, d, hit, len, layerMask, q);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, Q q) {
  const QueryFilter f = FilterOf(layerMask, q);
  return Nearest(&hit, [&](PhysicsWorld& w, RaycastHit* h) {
    return w.SphereCast(origin, radius, direction, maxDistance, f, h);
  });
}

bool Physics::CapsuleCast(const Vec3& p1, const Vec3& p2, float radius, const Vec3& direction, float maxDistance,
                          int layerMask, Q q) {
  RaycastHit h;
  return CapsuleCast(p1, p2, radius, direction, h, maxDistance, layerMask, q);
}

bool Physics::CapsuleCast(const Vec3& p1, const Vec3& p2, float radius, const Vec3& direction, RaycastHit& hit,
                          float maxDistance, int layerMask, Q q) {
  const QueryFilter f = FilterOf(layerMask, q);
  return Nearest(&hit, [&](PhysicsWorld& w, RaycastHit* h) {
    return w.CapsuleCast(p1, p2, radius, direction, maxDistance, f, h);
  });
}

bool Physics::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                      const Quat& orientation, float maxDistance, int layerMask, Q q) {
  const QueryFilter f = FilterOf(layerMask, q);
  return Nearest(&hit, [&](PhysicsWorld& w, RaycastHit* h) {
    // The world takes orientation before direction, the reverse of this method's own parameters.
    return w.BoxCast(center, halfExtents, orientation, direction, maxDistance, f, h);
  });
}

// The result is grouped by world in the order the scenes are visited, and is not sorted by
// distance.
std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask, Q q) {
  std::vector<Collider*> out;
  const QueryFilter f = FilterOf(layerMask, q);
  ForWorlds([&](PhysicsWorld& w) { w.OverlapSphere(center, radius, f, out, false); });
  return out;
}

std::vector<Collider*> Physics::OverlapCapsule(const Vec3& p0, const Vec3& p1, float radius, int layerMask, Q q) {
  std::vector<Collider*> out;
  const QueryFilter f = FilterOf(layerMask, q);
  ForWorlds([&](PhysicsWorld& w) { w.OverlapCapsule(p0, p1, radius, f, out, false); });
  return out;
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                           int layerMask, Q q) {
  std::vector<Collider*> out;
  const QueryFilter f = FilterOf(layerMask, q);
  ForWorlds([&](PhysicsWorld& w) { w.OverlapBox(center, halfExtents, orientation, f, out, false); });
  return out;
}

bool Physics::CheckSphere(const Vec3& center, float radius, int layerMask, Q q) {
  std::vector<Collider*> out;
  const QueryFilter f = FilterOf(layerMask, q);
  ForWorlds([&](PhysicsWorld& w) {
    // Once one world has found a collider the rest are skipped, since only the yes or no matters.
    if (out.empty()) w.OverlapSphere(center, radius, f, out, true);
  });
  return !out.empty();
}

bool Physics::CheckCapsule(const Vec3& start, const Vec3& end, float radius, int layerMask, Q q) {
  std::vector<Collider*> out;
  const QueryFilter f = FilterOf(layerMask, q);
  ForWorlds([&](PhysicsWorld& w) {
    if (out.empty()) w.OverlapCapsule(start, end, radius, f, out, true);
  });
  return !out.empty();
}

bool Physics::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, int layerMask, Q q) {
  std::vector<Collider*> out;
  const QueryFilter f = FilterOf(layerMask, q);
  ForWorlds([&](PhysicsWorld& w) {
    // The same early stop as in CheckSphere: a filled list means the answer is already known.
    if (out.empty()) w.OverlapBox(center, halfExtents, orientation, f, out, true);
  });
  return !out.empty();
}

}  // namespace kf
