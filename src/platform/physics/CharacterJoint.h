#pragma once
// A ball joint with twist and swing limits between this object's Rigidbody and
// another (or a fixed point in the world when none is connected): the joints of
// ragdolls. Angles are degrees; the anchor and axes are in this object's space.
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace kf {

class PhysicsWorld;
namespace phys {
struct JointRec;
}

class CharacterJoint final : public Component {
 public:
  ~CharacterJoint() override;

  Ref<Rigidbody> connectedBody;
  Vec3 anchor{0.0f};
  Vec3 axis{1, 0, 0};       // the twist axis
  Vec3 swingAxis{0, 1, 0};  // swing 1 turns about this axis, swing 2 about the third
  float lowTwistLimit = -20;
  float highTwistLimit = 70;
  float swing1Limit = 40;
  float swing2Limit = 40;
  bool enableCollision = false;  // whether the two joined bodies collide with each other

  // After changing the fields of a live joint.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void Describe(FieldVisitor& f) override;

  // Engine use.
  phys::JointRec* rec() const { return rec_; }
  void SetRec(phys::JointRec* r, PhysicsWorld* w) {
    rec_ = r;
    world_ = r ? w : nullptr;
  }

 private:
  phys::JointRec* rec_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace kf
