#pragma once
// The hero's body: the stopped and free modes (rigid-body constraints 126 and
// 120), the facing sign, the contact probes, the launch and the named events
// the animation layer turns into animations.
//
// What must stay true: the game never pushes the body with forces; a launch
// sets its velocity and the physics carries it. The body starts frozen and
// facing-locked (SetRigidbody) until scripted control ends or a launch frees it.
#include <optional>

#include "platform/events/Event.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Ref.h"
#include "player/ContactPlayer.h"

namespace kf {

class Rigidbody;
class CapsuleCollider;
class ContactPhysics;
class GroundDetect;

class PlayerPhysics {
 public:
  static constexpr int StoppedConstraints = RigidbodyConstraints::FreezeAll;  // 126
  static constexpr int FreeConstraints =
      RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;  // 120
  static_assert(StoppedConstraints == 126 && FreeConstraints == 120);

  using VectorVelocity = Event<float>;
  Event<const Collision&> PlayerConnect;
  Event<> PlayerDisconnect, PlayerStartFly, PlayerInFly, PlayerEndFly, PlayerStartMove, PlayerStopMove,
      PlayerStartSlide, PlayerSaltoInFly;
  VectorVelocity PlayerRotate;

  PlayerPhysics() = default;
  ~PlayerPhysics();
  PlayerPhysics(const PlayerPhysics&) = delete;
  PlayerPhysics& operator=(const PlayerPhysics&) = delete;

  void SetRigidbody(Rigidbody* rigidbody, CapsuleCollider* capsuleCollider, ContactPhysics* contactPhysics,
                    GroundDetect* groundDetect);
  // The launch.
  void SetVelocityFly(const Vec3& velocity);
  bool CheckContact() const;
  void SetStop();
  void OffStop();
  void CorrectRotate(float direct);
  void ResetParams();
  ContactPlayer GetContacts() const;
  bool CheckJumpInDirection(const Vec3& normalDirect) const;
  Vec3 GetVelocity() const;
  void SetPosition(const Vec3& pos);
  void Connect(const Collision& collision);
  void Disconnect(const Collision& collision);

  // Operations that only raise events or switch flags.
  void SetStartJump() { PlayerStartFly(); }
  void SetSalto() { PlayerSaltoInFly(); }
  void SetFly() { PlayerInFly(); }
  void SetMove() { PlayerStartMove(); }
  void SetStay() { PlayerStopMove(); }
  void SetSlide() { PlayerStartSlide(); }
  void SetLanding() { PlayerEndFly(); }
  void SetRotate(float direct) { PlayerRotate(direct); }
  void PlayerStopFly();
  void BlockPhysics();
  void UnblockPhysics();

  // The normal of the reporter's current collision's first contact, if any.
  std::optional<Vec3> CurrentContactNormal() const;

  Rigidbody* rigidbody() const { return rigidbody_.get(); }
  CapsuleCollider* capsuleCollider() const { return capsuleCollider_.get(); }
  ContactPhysics* contactPhysics() const { return contactPhysics_.get(); }
  GroundDetect* groundDetect() const { return groundDetect_.get(); }
  bool isStop = false;
  int sideMove = 0;
  bool isBlock = false;

 private:
  void Unsubscribe();
  Ref<Rigidbody> rigidbody_;
  Ref<CapsuleCollider> capsuleCollider_;
  Ref<ContactPhysics> contactPhysics_;
  Ref<GroundDetect> groundDetect_;
};

}  // namespace kf
