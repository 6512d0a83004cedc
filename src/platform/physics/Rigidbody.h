#pragma once
// A simulated body. The physics step moves it and writes its pose back to the
// transform; setting the transform (or position()) teleports it. Colliders on
// its object and on children (down to the next Rigidbody) form its shape.
#include <cstdint>

#include "platform/assets/Fields.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace kf {

namespace phys {
struct BodyRec;
}
class PhysicsWorld;

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float m);
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k);
  // RigidbodyConstraints flags; 126 freezes the body, 120 keeps it in the X/Y plane.
  int constraints() const { return constraints_; }
  void SetConstraints(int flags);
  bool freezeRotation() const { return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation; }
  void SetFreezeRotation(bool f);
  CollisionDetectionMode collisionDetectionMode() const { return ccdMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode m);
  // Interpolate (or Extrapolate, treated alike): between steps the transform shows the
  // pose a fraction of a step behind the simulation, so motion looks smooth at any
  // frame rate; position() and rotation() stay the simulation's.
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
  // Mass-normalised kinetic energy below which the body may fall asleep; 0 keeps it awake.
  float sleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float e);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float v);

  // Velocity components along frozen axes are dropped: a body free in the plane
  // never gains a z velocity, whatever the caller passes.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vec3& w);
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  // The body's pose in the simulation; setting it teleports the body and its transform at once.
  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  // Kinematic bodies travel to the pose during the next step (pushing what is in the
  // way); dynamic ones are teleported.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);
  Vec3 worldCenterOfMass() const;

  void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  // A push away from `position`, fading linearly to nothing at `radius` (0: no fade),
  // measured to the nearest point of the body's colliders. The push is aimed from a
  // point `upwardsModifier` below the explosion, which lifts things.
  void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void Describe(FieldVisitor& f) override;

  // Engine use.
  phys::BodyRec* rec() const { return rec_; }
  PhysicsWorld* world() const { return world_; }
  void SetRec(phys::BodyRec* r, PhysicsWorld* w) {
    rec_ = r;
    world_ = r ? w : nullptr;
  }
  // Pending kinematic target, consumed by the step.
  bool hasMoveTarget = false;
  Vec3 movePosition{0.0f};
  Quat moveRotation{1, 0, 0, 0};

 private:
  void PushProperties();
  // Puts the body where its transform now is (after a direct position or rotation set).
  void TeleportBodyToTransform();
  Vec3 Filter(const Vec3& v, bool angular) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = 0;
  CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Continuous;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  float maxAngularVelocity_ = 7.0f;
  float sleepThreshold_ = 0.005f;
  // Kept while the body is not in a world (before it wakes, while disabled).
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  phys::BodyRec* rec_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace kf

KF_ENUM_NAMES(kf::CollisionDetectionMode, "Discrete", "Continuous", "ContinuousDynamic", "ContinuousSpeculative")
KF_ENUM_NAMES(kf::RigidbodyInterpolation, "None", "Interpolate", "Extrapolate")
