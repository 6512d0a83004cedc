#pragma once
// Internal to the physics module: the Bullet side of a PhysicsWorld. Nothing
// outside src/platform/physics includes this header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

namespace kf {
class CharacterJoint;
}

namespace kf::phys {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
// A transform's world pose without its scale (scale is baked into the shapes).
btTransform PoseOf(const Transform& t);
bool FinitePose(const btTransform& t);

struct BodyRec;

// One collider's shape.
struct ColliderRec {
  Collider* collider = nullptr;
  BodyRec* owner = nullptr;
  int child = 0;  // index in the owner's compound
  std::unique_ptr<btCollisionShape> shape;
  btTransform inObject;      // shape frame relative to the owner transform's pose
  std::uint64_t seenVersion = 0;  // the collider transform's version when inObject was taken
  Vec3 dims{0.0f};           // WorldDimensions the shape was built with
  float volume = 0;
  int layer = 0;
  bool trigger = false;
  std::uint64_t id = 0;                 // the collider's physicsId
  const PhysicMaterial* material = nullptr;  // the collider's, or the defaults
};

enum class BodyKind { Static, Trigger, Body };

// One Bullet collision object: a static collider, a trigger, or a rigid body
// with all its solid colliders.
struct BodyRec {
  BodyKind kind = BodyKind::Static;
  Rigidbody* rb = nullptr;          // the body (for triggers: the body they ride on, if any)
  Transform* transform = nullptr;   // whose pose this object follows
  std::unique_ptr<btCollisionObject> obj;  // a btRigidBody for BodyKind::Body
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> empty;  // a body without colliders
  std::vector<ColliderRec*> colliders;
  btTransform frame = btTransform::getIdentity();  // Bullet frame relative to the transform's pose
  std::uint64_t syncedVersion = 0;
  std::uint64_t frameVersion = 0;   // bumped when `frame` or the Bullet object changes (joints re-anchor)
  int group = 0, mask = 0;
  int depth = 0;
  bool inWorld = false;
  bool kinematic = false;
  bool movedByTarget = false;  // a kinematic MovePosition ran this step
  btVector3 preVelocity{0, 0, 0};
  // Interpolation: the Bullet poses before and after the last step, and the transform's
  // version while it shows a pose between them.
  btTransform prevPose = btTransform::getIdentity(), currPose = btTransform::getIdentity();
  bool showingBetween = false;
  std::uint64_t betweenVersion = 0;

  btRigidBody* body() const { return kind == BodyKind::Body ? static_cast<btRigidBody*>(obj.get()) : nullptr; }
  ColliderRec* ChildAt(int index) const {
    if (colliders.empty()) return nullptr;
    if (!compound) return colliders[0];
    return index >= 0 && index < static_cast<int>(colliders.size()) ? colliders[static_cast<std::size_t>(index)]
                                                                      : nullptr;
  }
};

struct JointRec {
  CharacterJoint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRec* a = nullptr;
  BodyRec* b = nullptr;
  std::uint64_t aVersion = 0, bVersion = 0;
};

// A pair of colliders touching (or overlapping, for triggers) in the last step.
struct ActivePair {
  std::uint64_t ida = 0, idb = 0;  // ida < idb
  Ref<Collider> a, b;
  bool trigger = false;
};

struct ReportPoint {
  Vec3 point;
  Vec3 normalOnA;  // out of b, into a
  float separation;
  float impulse;   // the solver's push along the normal in the step
};

struct ReportEvent {
  enum Type { Exit = 0, Enter = 1, Stay = 2 } type;
  bool trigger;
  int activeIndex = -1;  // enter and stay: the pair in `active`, which holds the colliders
  Ref<Collider> a, b;    // exit: the colliders (the pair has left `active`)
  std::uint32_t firstPoint = 0, pointCount = 0;
  Vec3 velA{0.0f}, velB{0.0f};
};

// Collects this step's touching pairs before they are compared with the last step's.
struct StepPair {
  std::uint64_t ida, idb;
  ColliderRec* a;
  ColliderRec* b;
  std::uint32_t firstPoint, pointCount;
  bool trigger;
  bool awake;
};

struct WorldImpl;

// Triggers are tested by hand after each step, and two bodies that cannot move
// (static or kinematic) never need a contact: neither gets a narrow phase here.
class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Materials are applied to the step's contact points just before the solver runs.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(WorldImpl& impl, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                btCollisionConfiguration* c)
      : btDiscreteDynamicsWorld(d, b, s, c), impl_(impl) {}
  void solveConstraints(btContactSolverInfo& info) override;

 protected:
  // Continuous collision sweeps the body's own shape, not Bullet's stand-in sphere,
  // so a fast capsule stops touching a floor instead of sinking into it.
  void integrateTransforms(btScalar timeStep) override;
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

 private:
  WorldImpl& impl_;
};

struct WorldImpl {
  explicit WorldImpl(PhysicsWorld& owner);
  ~WorldImpl();

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<DynamicsWorld> world;

  std::vector<std::unique_ptr<BodyRec>> recs;          // registration order
  std::vector<BodyRec*> bodyOrder;                     // rigid bodies, parents before children
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<std::unique_ptr<JointRec>> joints;
  int triggerCount = 0;
  bool jointsDirty = false;
  // Collider pairs told to pass through each other (ids, lower first), sorted.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ignored;
  bool Ignored(std::uint64_t a, std::uint64_t b) const;

  std::vector<ActivePair> active;       // sorted by (ida, idb)
  std::vector<StepPair> stepPairs;
  std::vector<ReportPoint> stepPoints;
  std::vector<ReportPoint> reportPoints;
  std::vector<ReportEvent> events;
  bool delivering = false;

  // Registration.
  BodyRec* NewRec(BodyKind kind, Transform* t, Rigidbody* rb);
  void DeleteRec(BodyRec* r);
  void BuildShape(ColliderRec& c);
  void RebuildBody(BodyRec& r);        // shapes, frame, mass of a rigid body
  void RebuildStandalone(BodyRec& r);  // a static collider or a trigger
  void ApplyBodyProperties(BodyRec& r, bool resetVelocities);
  void AddToWorld(BodyRec& r);
  void RemoveFromWorld(BodyRec& r);
  void ComputeFilter(BodyRec& r);
  void HomeCollider(ColliderRec& c);   // attaches to its body, or stands alone
  void DetachCollider(ColliderRec& c);
  void SortBodies();
  void DropJointsOf(BodyRec* r);
  void ResolveJoints();

  // Stepping.
  // Transforms moved by code reach Bullet; `forStep` also takes kinematic targets.
  void SyncIn(bool forStep);
  void SyncOut();
  void ApplyMaterials();
  void GatherContacts();
  void GatherTriggers();
  void Compare();
  void Deliver();
  void MigrateStrays();
  // Interpolated bodies' transforms show a pose between the last two steps, then go back.
  void ShowBetweenSteps(float alpha);
  void RestoreStepPoses();
  // Scenery moved by code: bodies asleep in the box must notice.
  void WakeIn(const btVector3& aabbMin, const btVector3& aabbMax);
};

WorldImpl& ImplOf(const PhysicsWorld& w);
// The collider's WorldDimensions made usable for a shape (at least 1 mm, finite).
Vec3 ShapeDims(const Collider& c, bool report);
BodyRec* RecOf(const btCollisionObject* o);
// The frame of a collider's shape relative to its own transform's pose (its centre, scaled).
btTransform ShapeFrameInOwn(const Collider& c);

}  // namespace kf::phys
