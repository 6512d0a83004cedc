#pragma once
// A collision shape on a scene object. Colliders on an object with a Rigidbody,
// or on its children, move with that body and act as one compound body; the
// others are static scenery (they follow their transform if it is moved).
// Triggers report overlaps instead of colliding.
#include <cstdint>
#include <memory>

#include "platform/assets/Asset.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace kf {

class Rigidbody;
class PhysicsWorld;
namespace phys {
struct ColliderRec;
}

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule };
  ~Collider() override;

  virtual Shape shape() const = 0;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool t);

  // The authored material, or null for the defaults.
  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_.shared(); }
  void SetSharedMaterial(std::shared_ptr<PhysicMaterial> m);
  const PhysicMaterial& materialOrDefault() const;

  // The body this collider moves with, or null for static scenery.
  Rigidbody* attachedRigidbody() const;

  // World-space box around the shape, from its transform (also while disabled, so a
  // switched-off wall still has a centre).
  Bounds bounds() const;
  // The point of the shape nearest to p (p itself when inside).
  Vec3 ClosestPoint(const Vec3& p) const;

  // The shape's frame in world space (the collider's centre, the transform's rotation).
  Vec3 WorldCenter() const;

  void Awake() override {}
  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;
  void Describe(FieldVisitor& f) override;

  // Engine use.
  Collider();
  phys::ColliderRec* rec() const { return rec_; }
  PhysicsWorld* world() const { return world_; }
  void SetRec(phys::ColliderRec* r, PhysicsWorld* w) {
    rec_ = r;
    world_ = r ? w : nullptr;
  }
  std::uint64_t physicsId() const { return id_; }
  // The shape's size in world units (scale applied): box half extents; sphere (r, 0, 0);
  // capsule (radius, height including caps, axis).
  virtual Vec3 WorldDimensions() const = 0;
  virtual Vec3 localCenter() const = 0;

 protected:
  // Size or centre changed: the world rebuilds the shape.
  void ShapeChanged();

 private:
  bool isTrigger_ = false;
  AssetRef<PhysicMaterial> material_;
  phys::ColliderRec* rec_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  std::uint64_t id_;
};

}  // namespace kf
