// One physics step: transforms moved by code reach Bullet, Bullet simulates,
// poses go back to the transforms.
#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace kf {
namespace phys {
namespace {

// Equal within 0.00001 units and roughly 0.16 degrees, so rounding does not trigger rebuilds. The
// outer abs on the dot product is there because q and -q are the same rotation.
bool SameFrame(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
  const btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-6f;
}

// A collider of the body changed size, or moved relative to the body.
bool ShapesStale(BodyRec& r) {
  const btTransform poseInv = PoseOf(*r.transform).inverse();
  bool stale = false;
  for (ColliderRec* c : r.colliders) {
    const Transform& ct = c->collider->transform();
    // An unchanged version means an unmoved child, which is skipped. Colliders on the body's own
    // transform are examined every time.
    if (ct.worldVersion() == c->seenVersion && &ct != r.transform) continue;
    // Recorded even when the collider turns out stale, so a second call may no longer see the
    // change. Whoever gets true has to rebuild at once.
    c->seenVersion = ct.worldVersion();
    if (ShapeDims(*c->collider, false) != c->dims) {
      stale = true;
      continue;
    }
    // The shape's place relative to the body. With the body at x = 10 and a child at 12 the offset
    // is 2; when both move by 5 it is still 2, and nothing is stale.
    const btTransform now =
        (&ct == r.transform) ? ShapeFrameInOwn(*c->collider) : poseInv * PoseOf(ct) * ShapeFrameInOwn(*c->collider);
    if (!SameFrame(now, c->inObject)) stale = true;
  }
  return stale;
}

// Cheap version check for children that moved while the body's own transform did not. It changes
// nothing; ShapesStale does the costly comparison and updates the versions.
bool ChildMoved(const BodyRec& r) {
  for (const ColliderRec* c : r.colliders) {
    const Transform& ct = c->collider->transform();
    if (&ct != r.transform && ct.worldVersion() != c->seenVersion) return true;
  }
  return false;
}

// The nearest surface a moving body would hit, ignoring itself, triggers, surfaces
// it moves away from and bodies it already touches (those are the solver's).
struct SweepNotMe : btCollisionWorld::ClosestConvexResultCallback {
  btCollisionObject* me;
  btOverlappingPairCache* pairs;
  btDispatcher* dispatcher;
  btScalar allowedPenetration = 0;
  SweepNotMe(btCollisionObject* m, const btVector3& from, const btVector3& to, btOverlappingPairCache* p,
             btDispatcher* d)
      : ClosestConvexResultCallback(from, to), me(m), pairs(p), dispatcher(d) {}
  const WorldImpl* impl = nullptr;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // Returning 1 without storing anything ignores this hit and lets the sweep go on at full
    // length.
    if (r.m_hitCollisionObject == me || !r.m_hitCollisionObject->hasContactResponse()) return 1;
    // The same per-collider filters as contacts: each collider's own layer, ignored pairs.
    const BodyRec* a = RecOf(me);
    const BodyRec* b = RecOf(r.m_hitCollisionObject);
    // Child 0 is enough for the moving body: it is swept only when its shape is convex, which a
    // compound is not.
    const ColliderRec* ca = a ? a->ChildAt(0) : nullptr;
    const ColliderRec* cb =
        b ? b->ChildAt(b->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0) : nullptr;
    if (ca && cb) {
      if (!PhysicsSettings::Get().LayersCollide(ca->layer, cb->layer)) return 1;
      if (impl && impl->Ignored(ca->id, cb->id)) return 1;
    }
    const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Drops surfaces the body leaves, slides along or barely approaches. Over a floor with normal
    // (0, 1, 0), a motion of (3, -0.02, 0) gives -0.02, which is ignored when 0.04 is allowed; (3,
    // -1, 0) gives -1 and counts.
    if (n.dot(m_convexToWorld - m_convexFromWorld) >= -allowedPenetration) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (proxy->m_clientObject == me || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!dispatcher->needsResponse(me, other)) return false;
    // A pair that already has contact points is left to the solver. Sweeping against it could stop
    // the body at fraction 0 over and over.
    if (btBroadphasePair* pair = pairs->findPair(me->getBroadphaseHandle(), proxy); pair && pair->m_algorithm) {
      btManifoldArray manifolds;
      pair->m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i)
        if (manifolds[i]->getNumContacts() > 0) return false;
    }
    return true;
  }
};

}  // namespace

// Moves each active dynamic body to its predicted pose. Fast convex bodies are swept along the way
// first and cut short at the first surface, so that they do not tunnel through thin geometry.
void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  btTransform predicted;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // Reset for every body, including those skipped below, so that no fraction from an earlier
    // step lingers.
    body->setHitFraction(1);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    body->predictIntegratedTransform(timeStep, predicted);
    const btScalar motion2 = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
    const btScalar threshold2 = body->getCcdSquareMotionThreshold();
    // Squares are compared to save a root. With a threshold of 0.5, a motion of 0.4 (0.16 against
    // 0.25) is not swept, while 0.8 (0.64) is. A threshold of 0 turns sweeping off, and compound
    // shapes fail the convex test.
    if (threshold2 > 0 && threshold2 < motion2 && body->getCollisionShape()->isConvex()) {
      SweepNotMe sweep(body, body->getWorldTransform().getOrigin(), predicted.getOrigin(),
                       getBroadphase()->getOverlappingPairCache(), getDispatcher());
      sweep.allowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
      sweep.impl = &impl_;
      sweep.m_collisionFilterGroup = body->getBroadphaseHandle()->m_collisionFilterGroup;
      sweep.m_collisionFilterMask = body->getBroadphaseHandle()->m_collisionFilterMask;
      // The sweep covers translation only: the start rotation is kept at both ends.
      btTransform to = predicted;
      to.setBasis(body->getWorldTransform().getBasis());
      convexSweepTest(static_cast<const btConvexShape*>(body->getCollisionShape()), body->getWorldTransform(), to,
                      sweep);
      // A hit at fraction 0.25 of a 0.02 second step integrates the body for 0.005 seconds only,
      // rotation included.
      if (sweep.hasHit() && sweep.m_closestHitFraction < 1) {
        // Stop where it touches; the contact the next step finds takes the impact.
        body->predictIntegratedTransform(timeStep * sweep.m_closestHitFraction, predicted);
        body->setHitFraction(sweep.m_closestHitFraction);
      }
    }
    body->proceedToTransform(predicted);
  }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  // Bullet calls this after collision detection and before the solver reads the contacts, which is
  // the moment to set friction and drop unwanted points.
  impl_.ApplyMaterials();
  btDiscreteDynamicsWorld::solveConstraints(info);
}

// Carries transform changes into Bullet, telling them by version numbers. With forStep it also
// resolves joints, takes move targets and records the state before the step; without it only
// shapes and poses are brought up to date. Bodies go first, then colliders that have no body.
void WorldImpl::SyncIn(bool forStep) {
  if (forStep && jointsDirty) ResolveJoints();
  for (std::size_t i = 0; i < bodyOrder.size(); ++i) {
    BodyRec* r = bodyOrder[i];
    btRigidBody* b = r->body();
    Rigidbody& rb = *r->rb;
    Transform& t = *r->transform;
    const bool moved = t.worldVersion() != r->syncedVersion;
    // The order matters: ShapesStale updates the versions it looks at, so it runs only once
    // something is known to have moved.
    if ((moved || ChildMoved(*r)) && ShapesStale(*r)) {
      for (ColliderRec* c : r->colliders)
        if (ShapeDims(*c->collider, false) != c->dims) BuildShape(*c);
      // Velocities are carried across the rebuild by hand. `b` is used again afterwards, so
      // RebuildBody has to keep the same btRigidBody.
      const btVector3 v = b->getLinearVelocity(), w = b->getAngularVelocity();
      RebuildBody(*r);
      // The factor removes motion on frozen axes: (3, 2, 0) with factor (1, 0, 1) becomes (3, 0,
      // 0).
      b->setLinearVelocity(v * b->getLinearFactor());
      b->setAngularVelocity(w * b->getAngularFactor());
    } else if (moved) {
      // Code moved the transform: the body is teleported there.
      const btTransform pose = PoseOf(t) * r->frame;
      if (!FinitePose(pose)) {
        Log::Error("\"", t.gameObject().name, "\" was moved to a position that is not a number: its body stays");
        // The bad version is marked as seen, so the error is logged once per move and not on every
        // step.
        r->syncedVersion = t.worldVersion();
        continue;
      }
      b->setWorldTransform(pose);
      // Bullet derives a kinematic body's velocity from the gap between its interpolation and
      // world transforms, so for those the interpolation transform is left as it was.
      if (!r->kinematic) b->setInterpolationWorldTransform(pose);
      b->activate(true);
      r->syncedVersion = t.worldVersion();
      // Outside a step the bounds are refreshed here, or queries would still look for the body at
      // its old place.
      if (!forStep && r->inWorld) world->updateSingleAabb(b);
    }
    if (!forStep) continue;
    if (rb.hasMoveTarget) {
      // A target lasts for one step. It is applied after the teleport above and so wins over it. A
      // target 0.1 units away in a 0.02 second step makes 5 units per second.
      rb.hasMoveTarget = false;
      // Bullet derives a kinematic body's velocity from where it is asked to go.
      b->setWorldTransform(btTransform(ToBt(rb.moveRotation), ToBt(rb.movePosition)) * r->frame);
      b->activate(true);
      r->movedByTarget = true;
    }
    r->preVelocity = b->getLinearVelocity();
    // Taken after any teleport, so ShowBetweenSteps blends from the new place and does not smear
    // the jump.
    r->prevPose = b->getWorldTransform();
  }
  for (auto& rp : recs) {
    BodyRec& r = *rp;
    if (r.kind == BodyKind::Body || r.transform->worldVersion() == r.syncedVersion) continue;
    // A record that is not a body has exactly one collider here; at() throws if it has none.
    ColliderRec& c = *r.colliders.at(0);
    if (ShapeDims(*c.collider, false) != c.dims) {
      BuildShape(c);
      RebuildStandalone(r);
      continue;
    }
    if (!FinitePose(PoseOf(*r.transform))) {
      Log::Error("\"", r.transform->gameObject().name, "\" was moved to a position that is not a number: its collider stays");
      r.syncedVersion = r.transform->worldVersion();
      continue;
    }
    // Must come before the pose changes: the proxy still holds the old bounds, and bodies resting
    // there lose their support.
    if (r.kind == BodyKind::Static && r.inWorld) {
      const btBroadphaseProxy* p = r.obj->getBroadphaseHandle();
      WakeIn(p->m_aabbMin, p->m_aabbMax);  // what rested on it where it was
    }
    r.frame = ShapeFrameInOwn(*c.collider);
    c.inObject = r.frame;
    r.obj->setWorldTransform(PoseOf(*r.transform) * r.frame);
    world->updateSingleAabb(r.obj.get());
    r.syncedVersion = r.transform->worldVersion();
    c.seenVersion = c.collider->transform().worldVersion();
    if (r.kind == BodyKind::Static) {
      btVector3 mn, mx;
      r.obj->getCollisionShape()->getAabb(r.obj->getWorldTransform(), mn, mx);
      WakeIn(mn, mx);  // and what it moves into
    }
  }
}

void WorldImpl::WakeIn(const btVector3& mn, const btVector3& mx) {
  // Scenery moved by code: bodies asleep on or against it must notice.
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* p) override {
      auto* other = static_cast<btCollisionObject*>(p->m_clientObject);
      // Only sleeping dynamic bodies are woken; static, kinematic and already active ones are
      // passed over.
      if (btRigidBody* b = btRigidBody::upcast(other); b && !b->isStaticOrKinematicObject() && !b->isActive())
        b->activate(true);
      return true;
    }
  } waker;
  // Resting bodies may sit slightly apart from the surface; the margin still reaches one with a
  // gap of 0.02.
  const btVector3 slop(0.05f, 0.05f, 0.05f);
  broadphase->aabbTest(mn - slop, mx + slop, waker);
}

// Writes simulated poses to the transforms, then records the resulting versions. Without that
// record the next SyncIn would take these writes for teleports made by code.
void WorldImpl::SyncOut() {
  for (BodyRec* r : bodyOrder) {
    btRigidBody* b = r->body();
    // Stored before any of the skips below, so the pose is current for sleeping and frozen bodies
    // too.
    r->currPose = b->getWorldTransform();
    if (r->kinematic) {
      // A kinematic body is written back only if a move target drove it; otherwise its transform
      // is the source and already right.
      if (!r->movedByTarget) continue;
      r->movedByTarget = false;
    } else if (!b->isActive()) {
      continue;  // asleep: nothing moved
    }
    const int frozen = r->rb->constraints();
    // The whole FreezeRotation mask has to be set. A body with only part of it frozen still gets
    // its rotation written.
    const bool rotFrozen =
        !r->kinematic && (frozen & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
    if (rotFrozen &&
        (frozen & RigidbodyConstraints::FreezePosition) == RigidbodyConstraints::FreezePosition)
      continue;  // frozen in place: leave the transform (and its version) alone
    // Undoes the product used in SyncIn: with a frame 1 above the transform, a Bullet pose at
    // height 5 puts the transform at 4.
    const btTransform pose = b->getWorldTransform() * r->frame.inverse();
    Transform& t = *r->transform;
    const Vec3 p = FromBt(pose.getOrigin());
    // Without a parent, local and world space are the same, so the local setters do. Children need
    // the setters that convert from world space.
    if (!t.parent()) {
      t.SetLocalPosition(p);
      if (!rotFrozen) t.SetLocalRotation(FromBt(pose.getRotation()));
    } else if (rotFrozen) {
      t.SetPosition(p);
    } else {
      t.SetPositionAndRotation(p, FromBt(pose.getRotation()));
    }
    r->syncedVersion = t.worldVersion();
    for (ColliderRec* c : r->colliders) c->seenVersion = c->collider->transform().worldVersion();
  }
  if (triggerCount == 0) return;
  // Triggers riding on bodies follow their transforms before they are tested.
  for (auto& rp : recs) {
    BodyRec& r = *rp;
    // Runs after the body loop, so a trigger attached to a moving body is in its new place when
    // Step gathers the triggers.
    if (r.kind != BodyKind::Trigger || r.transform->worldVersion() == r.syncedVersion) continue;
    ColliderRec& c = *r.colliders.at(0);
    if (ShapeDims(*c.collider, false) != c.dims) {
      BuildShape(c);
      RebuildStandalone(r);
      continue;
    }
    r.frame = ShapeFrameInOwn(*c.collider);
    const btTransform pose = PoseOf(*r.transform) * r.frame;
    if (FinitePose(pose)) r.obj->setWorldTransform(pose);
    r.syncedVersion = r.transform->worldVersion();
  }
}

// Sets friction and bounciness on each contact point from the two colliders' materials, and
// removes points between colliders that must not touch.
void WorldImpl::ApplyMaterials() {
  const PhysicMaterial& def = PhysicMaterial::Default();
  const PhysicsSettings& settings = PhysicsSettings::Get();
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const BodyRec* r0 = RecOf(m->getBody0());
    const BodyRec* r1 = RecOf(m->getBody1());
    if (!r0 || !r1) continue;
    const btRigidBody* b0 = r0->body();
    const btRigidBody* b1 = r1->body();
    const bool compound = r0->compound || r1->compound;
    // Counts down because Bullet fills a removed slot with the last point. Removing point 1 of 4
    // moves point 3 there, which has already been handled; counting up would skip it.
    for (int k = count - 1; k >= 0; --k) {
      btManifoldPoint& p = m->getContactPoint(k);
      const ColliderRec* c0 = r0->ChildAt(p.m_index0);
      const ColliderRec* c1 = r1->ChildAt(p.m_index1);
      // The broad phase filters bodies by all their colliders' layers together; each
      // collider of a compound body answers for its own layer here.
      if ((compound && c0 && c1 && !settings.LayersCollide(c0->layer, c1->layer)) ||
          (c0 && c1 && Ignored(c0->id, c1->id))) {
        m->removeContactPoint(k);
        continue;
      }
      const PhysicMaterial& m0 = c0 ? *c0->material : def;
      const PhysicMaterial& m1 = c1 ? *c1->material : def;
      // Sliding surfaces use dynamic friction, surfaces at rest against each other static friction.
      bool sliding = true;
      // The relative speed is worked out only when a material has two different frictions;
      // otherwise the choice makes no difference.
      if (m0.staticFriction != m0.dynamicFriction || m1.staticFriction != m1.dynamicFriction) {
        btVector3 rel(0, 0, 0);
        if (b0) rel += b0->getVelocityInLocalPoint(p.getPositionWorldOnA() - b0->getCenterOfMassPosition());
        if (b1) rel -= b1->getVelocityInLocalPoint(p.getPositionWorldOnB() - b1->getCenterOfMassPosition());
        const btVector3& nrm = p.m_normalWorldOnB;
        // Takes out the part along the normal, leaving the sliding speed. With normal (0, 1, 0),
        // (0.006, -3, 0) becomes (0.006, 0, 0), which is under 0.01 and uses static friction.
        rel -= nrm * rel.dot(nrm);
        sliding = rel.length2() > 0.01f * 0.01f;
      }
      const float f0 = sliding ? m0.dynamicFriction : m0.staticFriction;
      const float f1 = sliding ? m1.dynamicFriction : m1.staticFriction;
      p.m_combinedFriction = PhysicMaterial::Combine(f0, m0.frictionCombine, f1, m1.frictionCombine);
      p.m_combinedRestitution = PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    }
  }
}

namespace {
// Kinematic and sleeping bodies are left out: the first follow code, the second have not moved.
bool Interpolates(const BodyRec& r) {
  const RigidbodyInterpolation i = r.rb->interpolation();
  return i != RigidbodyInterpolation::None && !r.kinematic && r.body()->isActive();
}

// Does not touch the recorded versions; callers do that after all their writes.
void WritePose(BodyRec& r, const btTransform& bulletPose) {
  const btTransform pose = bulletPose * r.frame.inverse();
  Transform& t = *r.transform;
  const bool rotFrozen = (r.rb->constraints() & RigidbodyConstraints::FreezeRotation) ==
                         RigidbodyConstraints::FreezeRotation;
  if (rotFrozen) t.SetPosition(FromBt(pose.getOrigin()));
  else t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
}
}  // namespace

void WorldImpl::ShowBetweenSteps(float alpha) {
  // Only bodies nobody has moved since their step; all are judged before any is written,
  // because writing a parent moves its children's transforms too.
  std::vector<BodyRec*> show;
  // Equal versions mean nothing has written the transform since SyncOut. A body moved by code
  // keeps the place it was given.
  for (BodyRec* r : bodyOrder)
    if (Interpolates(*r) && r->transform->worldVersion() == r->syncedVersion) show.push_back(r);
  if (show.empty()) return;
  for (BodyRec* r : show) {
    // The frame shows the pose `alpha` of a step behind the simulation's latest.
    const float behind = 1.0f - alpha;
    const btTransform& a = r->prevPose;
    const btTransform& b = r->currPose;
    btTransform between(b.getRotation().slerp(a.getRotation(), behind), b.getOrigin().lerp(a.getOrigin(), behind));
    WritePose(*r, between);
  }
  // A separate loop, because writing a parent raises its children's versions again; only now are
  // the numbers final. syncedVersion stays as it was, so RestoreStepPoses has to run before the
  // next step's SyncIn, as StepAll arranges.
  for (BodyRec* r : show) {
    r->showingBetween = true;
    r->betweenVersion = r->transform->worldVersion();
  }
}

void WorldImpl::RestoreStepPoses() {
  std::vector<BodyRec*> back;
  for (BodyRec* r : bodyOrder) {
    if (!r->showingBetween) continue;
    r->showingBetween = false;
    // Moved by code since it was shown: that is a teleport, which the next step takes.
    if (r->transform->worldVersion() == r->betweenVersion) back.push_back(r);
  }
  // Puts back the simulation's exact pose, so blended values never feed into the next step.
  for (BodyRec* r : back) WritePose(*r, r->body()->getWorldTransform());
  // Versions are read once all poses are written, for the same parent and child reason as in
  // ShowBetweenSteps.
  for (BodyRec* r : back) {
    r->syncedVersion = r->transform->worldVersion();
    for (ColliderRec* c : r->colliders) c->seenVersion = c->collider->transform().worldVersion();
  }
}

}  // namespace phys

// Brings moved transforms into Bullet without simulating; move targets stay pending for the next
// Step.
void PhysicsWorld::SyncTransforms() { impl_->SyncIn(false); }

// Runs one step in a fixed order: code's changes in, simulation, poses out, then contacts and
// triggers gathered and compared. Reports leave separately through DeliverReports, which StepAll
// calls once every world has stepped.
void PhysicsWorld::Step(float dt) {
  // The negated test refuses NaN as well as zero and negative times.
  if (!(dt > 0)) return;
  if (impl_->delivering) {
    Log::Error("physics step requested from inside a contact report: ignored");
    return;
  }
  impl_->SyncIn(true);
  // With 0 substeps Bullet simulates exactly dt in one go and keeps no time remainder of its own;
  // the engine's fixed steps do the pacing.
  impl_->world->stepSimulation(dt, 0, dt);
  impl_->SyncOut();
  impl_->GatherContacts();
  impl_->GatherTriggers();
  impl_->Compare();
}

}  // namespace kf
