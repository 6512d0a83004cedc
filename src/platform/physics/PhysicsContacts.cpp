// Contact and trigger reports: which collider pairs touch after a step, how that
// differs from the step before, and the hooks that hear of it.
#include <algorithm>
#include <exception>

#include "platform/log/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace kf {
namespace phys {
namespace {

// Every point Bullet keeps in a manifold (closer than its breaking threshold, 2 cm)
// counts as touching: the solver already acts on such points, so the report of the
// impact comes with the velocities from before it.
constexpr float kContactOffset = 0.05f;

// Orders pairs by lower id, then higher id, then contact before trigger: (3, 7, contact), (3, 7,
// trigger), (3, 8, contact). Compare sorts and merges with this one order; two differing orders
// would turn lasting pairs into false exits and enters.
bool KeyLess(std::uint64_t a1, std::uint64_t b1, bool t1, std::uint64_t a2, std::uint64_t b2, bool t2) {
  if (a1 != a2) return a1 < a2;
  if (b1 != b2) return b1 < b2;
  return t1 < t2;
}

// Collects the objects whose broad-phase boxes meet the queried box. These are candidates only;
// GatherTriggers still tests the exact shapes.
struct CandidateCb : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*>& out;
  explicit CandidateCb(std::vector<btCollisionObject*>& o) : out(o) {}
  bool process(const btBroadphaseProxy* p) override {
    out.push_back(static_cast<btCollisionObject*>(p->m_clientObject));
    return true;
  }
};

// Records which child shapes of the other object really overlap the trigger, each index once, up
// to 16 per test.
struct OverlapChildrenCb : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* other;
  int found[16];
  int count = 0;
  explicit OverlapChildrenCb(const btCollisionObject* o) : other(o) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // A positive distance is a gap. Bullet may report such near points, but a trigger needs real
    // overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may hand over the two objects in either order, so the index is taken from the side
    // that is the other object.
    const int idx = w0->getCollisionObject() == other ? i0 : i1;
    for (int i = 0; i < count; ++i)
      if (found[i] == idx) return 0;
    if (count < 16) found[count++] = idx;
    return 0;
  }
};

// Another component than the collider and its body sits on the object: worth telling.
bool HasListeners(const GameObject& go, const Component* a, const Component* b) {
  const auto& cs = go.components();
  for (std::size_t i = 1; i < cs.size(); ++i)
    if (cs[i].get() != a && cs[i].get() != b) return true;
  return false;
}

template <class F>
void SendTo(const Ref<GameObject>& keep, F&& call) {
  // Walks by index and rechecks the object and the component count each round, because a hook may
  // destroy the object or change its component list; iterators would not survive that.
  for (std::size_t i = 0; keep && i < keep->components().size(); ++i) {
    GameObject& go = *keep;
    Component* c = go.components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    // A hook that throws a standard exception is logged, and the remaining components still get
    // their report.
    try {
      call(*c);
    } catch (const std::exception& e) {
      Log::Error("contact report to \"", go.name, "\" failed: ", e.what());
    }
  }
}

}  // namespace

// Turns Bullet's manifolds, which are kept per pair of bodies, into pairs of colliders with their
// points. Trigger bodies are left to GatherTriggers. Compare later sets the gathered pairs against
// those of the previous step.
void WorldImpl::GatherContacts() {
  stepPairs.clear();
  stepPoints.clear();
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    // The cap matches the size of used below.
    const int count = std::min(m->getNumContacts(), 8);
    if (count == 0) continue;
    BodyRec* r0 = RecOf(m->getBody0());
    BodyRec* r1 = RecOf(m->getBody1());
    if (!r0 || !r1 || r0->kind == BodyKind::Trigger || r1->kind == BodyKind::Trigger) continue;
    // One moving, active body is enough to count the pair as awake; Compare sends stays only for
    // awake pairs.
    const bool awake = (r0->kind == BodyKind::Body && m->getBody0()->isActive()) ||
                       (r1->kind == BodyKind::Body && m->getBody1()->isActive());
    bool used[8] = {};
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (used[k] || p.getDistance() > kContactOffset) continue;
      ColliderRec* c0 = r0->ChildAt(p.m_index0);
      ColliderRec* c1 = r1->ChildAt(p.m_index1);
      if (!c0 || !c1) continue;
      // The lower id always becomes side a, so a pair has the same key whichever way round Bullet
      // stores its bodies.
      const bool swap = c0->id > c1->id;
      StepPair sp{swap ? c1->id : c0->id,
                  swap ? c0->id : c1->id,
                  swap ? c1 : c0,
                  swap ? c0 : c1,
                  static_cast<std::uint32_t>(stepPoints.size()),
                  0,
                  false,
                  awake};
      // Gathers the points of this collider pair into one unbroken run of stepPoints, which
      // firstPoint and pointCount describe. If points 0, 1 and 2 belong to pairs P, R and P, then
      // P takes 0 and 2 now, and R takes 1 when k reaches it.
      for (int j = k; j < count; ++j) {
        const btManifoldPoint& q = m->getContactPoint(j);
        if (used[j] || q.getDistance() > kContactOffset) continue;
        if (r0->ChildAt(q.m_index0) != c0 || r1->ChildAt(q.m_index1) != c1) continue;
        used[j] = true;
        const btVector3 mid = (q.getPositionWorldOnA() + q.getPositionWorldOnB()) * 0.5f;
        // Bullet's normal points from body 1 to body 0.
        const Vec3 nrm = FromBt(q.m_normalWorldOnB);
        // The stored normal points towards side a. When the sides are swapped, a is body 1's
        // collider, so Bullet's normal is reversed.
        stepPoints.push_back({FromBt(mid), swap ? -nrm : nrm, q.getDistance(), q.getAppliedImpulse()});
        ++sp.pointCount;
      }
      stepPairs.push_back(sp);
    }
  }
}

// Finds trigger overlaps by asking the broad phase for candidates around each trigger, filtering
// them cheaply, and then running an exact pair test on those left.
void WorldImpl::GatherTriggers() {
  if (triggerCount == 0) return;
  world->updateAabbs();  // the broad phase still holds where awake bodies were before the step
  std::vector<btCollisionObject*> candidates;
  for (auto& rp : recs) {
    BodyRec& tr = *rp;
    if (tr.kind != BodyKind::Trigger || !tr.inWorld) continue;
    btCollisionObject* o = tr.obj.get();
    ColliderRec* tc = tr.colliders.at(0);
    const std::uint64_t tid = tc->id;
    btVector3 mn, mx;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
    candidates.clear();
    CandidateCb cb(candidates);
    broadphase->aabbTest(mn, mx, cb);
    for (btCollisionObject* other : candidates) {
      if (other == o) continue;
      BodyRec* orr = RecOf(other);
      if (!orr || !orr->inWorld) continue;
      if (!(tr.group & orr->mask) || !(orr->group & tr.mask)) continue;  // the layer matrix
      if (!tr.rb && !orr->rb) continue;  // scenery against scenery reports nothing
      // Two triggers meet once, from the side with the lower id.
      if (orr->kind == BodyKind::Trigger && orr->colliders.at(0)->id < tid) continue;
      OverlapChildrenCb oc(other);
      world->contactPairTest(o, other, oc);
      for (int i = 0; i < oc.count; ++i) {
        ColliderRec* c = orr->ChildAt(oc.found[i]);
        // The group and mask test above speaks for the whole body. Its child colliders can sit on
        // different layers or be ignored one by one, so each overlapping child is checked again.
        if (!c || !PhysicsSettings::Get().LayersCollide(tc->layer, c->layer) || Ignored(tc->id, c->id)) continue;
        const std::uint64_t cid = c->id;
        const bool swap = cid < tid;
        // Trigger pairs carry no points and count as awake, so an overlap that lasts gets a stay
        // after each comparison.
        stepPairs.push_back({swap ? cid : tid, swap ? tid : cid, swap ? c : tc, swap ? tc : c, 0, 0, true, true});
      }
    }
  }
}

// Walks the old and new pairs side by side, both in KeyLess order. A key found only in the old
// list is an exit, only in the new one an enter, in both a stay. With old pairs 1-2 and 1-3 and
// new pairs 1-3 and 2-5, the result is exit 1-2, stay 1-3, enter 2-5.
void WorldImpl::Compare() {
  std::sort(stepPairs.begin(), stepPairs.end(), [](const StepPair& x, const StepPair& y) {
    return KeyLess(x.ida, x.idb, x.trigger, y.ida, y.idb, y.trigger);
  });
  events.clear();
  std::vector<ActivePair> next;
  next.reserve(stepPairs.size());
  std::size_t i = 0, j = 0;
  // Uses the velocity saved in preVelocity, not the body's present one, which the contact has
  // already altered. Anything but a moving body counts as still.
  auto velOf = [](const ColliderRec* c) {
    const BodyRec* r = c->owner;
    return (r && r->kind == BodyKind::Body) ? FromBt(r->preVelocity) : Vec3(0.0f);
  };
  auto exitOld = [&](ActivePair& old) {
    // An ended pair is missing from the next active list, so the event takes over its references
    // and has index -1.
    ReportEvent e{ReportEvent::Exit, old.trigger, -1, std::move(old.a), std::move(old.b), 0, 0, Vec3(0.0f), Vec3(0.0f)};
    events.push_back(std::move(e));
  };
  while (i < active.size() || j < stepPairs.size()) {
    if (j < stepPairs.size() && j > 0 && stepPairs[j].ida == stepPairs[j - 1].ida &&
        stepPairs[j].idb == stepPairs[j - 1].idb && stepPairs[j].trigger == stepPairs[j - 1].trigger) {
      ++j;  // a second manifold of the same pair: the first one speaks for it
      continue;
    }
    const bool haveOld = i < active.size(), haveNew = j < stepPairs.size();
    if (haveOld && (!haveNew || KeyLess(active[i].ida, active[i].idb, active[i].trigger, stepPairs[j].ida,
                                        stepPairs[j].idb, stepPairs[j].trigger))) {
      exitOld(active[i++]);
      continue;
    }
    const StepPair& sp = stepPairs[j++];
    const bool same = haveOld && active[i].ida == sp.ida && active[i].idb == sp.idb && active[i].trigger == sp.trigger;
    if (same) {
      next.push_back(std::move(active[i++]));
      // A sleeping pair is kept in next without an event; dropping it would produce a false exit.
      if (sp.awake)
        events.push_back({ReportEvent::Stay, sp.trigger, static_cast<int>(next.size() - 1), {}, {}, sp.firstPoint,
                          sp.pointCount, velOf(sp.a), velOf(sp.b)});
    } else {
      next.push_back({sp.ida, sp.idb, Ref<Collider>(sp.a->collider), Ref<Collider>(sp.b->collider), sp.trigger});
      events.push_back({ReportEvent::Enter, sp.trigger, static_cast<int>(next.size() - 1), {}, {}, sp.firstPoint,
                        sp.pointCount, velOf(sp.a), velOf(sp.b)});
    }
  }
  // Event indices were counted in next, so they hold only once it has become active. It was filled
  // in key order, as the next comparison requires.
  active = std::move(next);
  // The events index into these points, so they move to reportPoints, out of reach of the clearing
  // in GatherContacts.
  reportPoints.swap(stepPoints);
}

void WorldImpl::Deliver() {
  if (events.empty()) return;
  delivering = true;
  Collision col;
  auto bodyOf = [](Collider* c) -> Rigidbody* {
    ColliderRec* r = c->rec();
    return r && r->owner ? r->owner->rb : nullptr;
  };
  // A report goes to the collider's own object and also to its body's object when that is a
  // different one, so a compound body hears of its children's contacts.
  auto receivers = [&](Collider* self, GameObject* out[2]) {
    out[0] = &self->gameObject();
    out[1] = nullptr;
    if (Rigidbody* rb = bodyOf(self); rb && &rb->gameObject() != out[0]) out[1] = &rb->gameObject();
  };
  // Exits go first, so a pair that ends and one that begins in the same step leave
  // the newer one as the latest news.
  for (int pass = ReportEvent::Exit; pass <= ReportEvent::Stay; ++pass) {
    for (std::size_t e = 0; e < events.size(); ++e) {
      const ReportEvent& ev = events[e];
      if (ev.type != pass) continue;
      // Looked up afresh before every call: a hook may have destroyed either side.
      auto resolve = [&](int side) -> Collider* {
        if (ev.activeIndex >= 0) {
          const ActivePair& p = active[static_cast<std::size_t>(ev.activeIndex)];
          return side == 0 ? p.a.get() : p.b.get();
        }
        return side == 0 ? ev.a.get() : ev.b.get();
      };
      for (int side = 0; side < 2; ++side) {
        Collider* self = resolve(side);
        Collider* other = resolve(1 - side);
        if (!self || !other) break;  // one side no longer exists
        // A collider taken out of the world since the comparison gets no enter or stay, but still
        // hears its exits.
        if (!self->rec() && ev.type != ReportEvent::Exit) continue;
        GameObject* objs[2];
        receivers(self, objs);
        Ref<GameObject> targets[2];
        for (int k = 0; k < 2; ++k)
          if (objs[k] && HasListeners(*objs[k], self, bodyOf(self))) targets[k] = Ref<GameObject>(objs[k]);
        for (Ref<GameObject>& target : targets) {
          GameObject* go = target.get();
          // The first target's hooks may have destroyed a collider, so both are looked up again
          // before the second target is served.
          self = resolve(side);
          other = resolve(1 - side);
          if (!go || !self || !other) continue;
          if (go->IsDestroying() || !go->activeInHierarchy()) continue;
          if (ev.trigger) {
            Ref<Collider> keepOther(other);
            SendTo(target, [&](Component& c) {
              Collider* o = keepOther.get();
              if (!o) return;
              if (ev.type == ReportEvent::Enter) c.OnTriggerEnter(*o);
              else if (ev.type == ReportEvent::Stay) c.OnTriggerStay(*o);
              else c.OnTriggerExit(*o);
            });
            continue;
          }
          if (col.self.get() != self) col.self = Ref<Collider>(self);
          if (col.other.get() != other) col.other = Ref<Collider>(other);
          // This is the other side's velocity seen from the receiver. If a moves at (3, 0, 0) into
          // a resting b, a is told (-3, 0, 0) and b is told (3, 0, 0).
          col.relativeVelocity = side == 0 ? ev.velB - ev.velA : ev.velA - ev.velB;
          col.contacts.clear();
          col.impulse = Vec3(0.0f);
          for (std::uint32_t k = 0; k < ev.pointCount; ++k) {
            const ReportPoint& p = reportPoints[ev.firstPoint + k];
            // Stored normals point towards a and are reversed for b, so each receiver sees normals
            // towards itself, and the summed impulse is the push it received. Exits have no
            // points, so their contacts are empty and their impulse is zero.
            const Vec3 n = side == 0 ? p.normalOnA : -p.normalOnA;
            col.contacts.push_back({p.point, n, p.separation, self, other});
            col.impulse += n * p.impulse;
          }
          SendTo(target, [&](Component& c) {
            if (ev.type == ReportEvent::Enter) c.OnCollisionEnter(col);
            else if (ev.type == ReportEvent::Stay) c.OnCollisionStay(col);
            else c.OnCollisionExit(col);
          });
        }
      }
    }
  }
  delivering = false;
}

}  // namespace phys

void PhysicsWorld::DeliverReports() { impl_->Deliver(); }

}  // namespace kf
