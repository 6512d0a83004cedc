#pragma once
// The ninja's body, a twin of the hero's (same operations, same events), with
// two differences: setting the body up only stores it (no facing lock, no
// freeze: the ninja is free until it first lands), and a new collision is
// acted on: a ceiling pushes the body back out of it, the average contact
// normal is kept (connectNormal), and PlayerConnect is raised.
//
// What must stay true: the Border and the ninja's own ragdoll never count as
// contacts; a blocked body ignores every collision.
#include "platform/events/Event.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Ref.h"

namespace kf {

class CapsuleCollider;
class Rigidbody;

// The four probes around the body (as the hero's).
struct NinjaContacts {
  bool Up = false, Down = false, Left = false, Right = false;
};

class NinjaPhysics {
 public:
  static constexpr int StoppedConstraints = RigidbodyConstraints::FreezeAll;   // 126
  static constexpr int JumpConstraints = RigidbodyConstraints::FreezeRotation;  // 112
  // A contact normal pointing this far down (up · n below it) is a ceiling.
  static constexpr float CeilingDot = -0.4f;
  // A probe reaches this far below the feet for "Down".
  static constexpr float DownProbe = 0.12f;

  Event<const Collision&> PlayerConnect;
  Event<> PlayerDisconnect, PlayerStartFly, PlayerInFly, PlayerEndFly, PlayerStartMove, PlayerStopMove,
      PlayerStartSlide, PlayerSaltoInFly;
  Event<float> PlayerRotate;

  // Stores the body, its capsule and the layers the probes see.
  void SetRigidbody(Rigidbody* rigidbody, CapsuleCollider* capsule, int contactMask);
  void Connect(const Collision& collision);
  void Disconnect(const Collision& collision);

  void SetStop();
  void OffStop();
  void CorrectRotate(float direct);
  void ResetParams();
  NinjaContacts GetContacts() const;
  Vec3 GetVelocity() const;
  void PlayerStopFly();
  void BlockPhysics();
  void UnblockPhysics();

  void SetStartJump() { PlayerStartFly(); }
  void SetSalto() { PlayerSaltoInFly(); }
  void SetFly() { PlayerInFly(); }
  void SetMove() { PlayerStartMove(); }
  void SetStay() { PlayerStopMove(); }
  void SetSlide() { PlayerStartSlide(); }
  void SetLanding() { PlayerEndFly(); }
  void SetRotate(float direct) { PlayerRotate(direct); }

  Rigidbody* rigidbody() const { return rigidbody_.get(); }
  Vec3 connectNormal{0.0f};
  bool isStop = false;
  int sideMove = 0;
  bool isBlock = false;

 private:
  Ref<Rigidbody> rigidbody_;
  Ref<CapsuleCollider> capsule_;
  int mask_ = 0;
};

}  // namespace kf
