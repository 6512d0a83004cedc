/*
 * Switches the hero's body between frozen and free, and turns launches, landings and lost contacts
 * into events. SetRigidbody must come first: it stores the parts, hooks the contact reporter and
 * leaves the body frozen with turning locked. UnblockPhysics lifts both, while a launch through
 * SetVelocityFly lifts only the freeze. isStop records which mode was set last, and CheckContact
 * counts a stopped body as being in contact.
 */
#include "player/PlayerPhysics.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "player/ContactPhysics.h"
#include "player/GroundDetect.h"
#include "player/PhysicsBridge.h"

namespace kf {

PlayerPhysics::~PlayerPhysics() { Unsubscribe(); }

void PlayerPhysics::Unsubscribe() {
  if (auto* cp = contactPhysics_.get()) {
    cp->Enter.Remove(this, &PlayerPhysics::Connect);
    cp->Exit.Remove(this, &PlayerPhysics::Disconnect);
  }
}

void PlayerPhysics::SetRigidbody(Rigidbody* rigidbody, CapsuleCollider* capsuleCollider,
                                 ContactPhysics* contactPhysics, GroundDetect* groundDetect) {
  // Must precede the new reference, or the previous reporter would keep calling this object.
  Unsubscribe();
  rigidbody_ = rigidbody;
  capsuleCollider_ = capsuleCollider;
  contactPhysics_ = contactPhysics;
  groundDetect_ = groundDetect;
  if (contactPhysics) {
    // Remove first, so a second call never doubles the handlers.
    contactPhysics->Enter.Remove(this, &PlayerPhysics::Connect);
    contactPhysics->Enter.Add(this, &PlayerPhysics::Connect);
    contactPhysics->Exit.Remove(this, &PlayerPhysics::Disconnect);
    contactPhysics->Exit.Add(this, &PlayerPhysics::Disconnect);
  }
  isBlock = true;
  SetStop();
}

void PlayerPhysics::SetVelocityFly(const Vec3& velocity) {
  // Asked before OffStop, which clears isStop: a launch from a stopped body raises PlayerStartFly
  // even when the ground probe finds nothing.
  if (CheckContact()) PlayerStartFly();
  else PlayerSaltoInFly();
  OffStop();
  // A launch with x = 5 passes -5 and gives side -1; a vertical one passes -0 and gives +1.
  CorrectRotate(-velocity.x);
  // The body is free in the X/Y plane: never hand it a depth velocity.
  if (auto* rb = rigidbody_.get()) rb->SetVelocity(Vec3(velocity.x, velocity.y, 0.0f));
}

bool PlayerPhysics::CheckContact() const {
  return isStop || (groundDetect_ && groundDetect_->CheckDetect());
}

void PlayerPhysics::SetStop() {
  if (auto* rb = rigidbody_.get()) rb->SetConstraints(StoppedConstraints);
  isStop = true;
}

void PlayerPhysics::OffStop() {
  if (auto* rb = rigidbody_.get()) rb->SetConstraints(FreeConstraints);
  isStop = false;
}

void PlayerPhysics::CorrectRotate(float direct) {
  if (isBlock) return;
  const int s = direct < 0.0f ? -1 : 1;  // sign(0) and sign(-0) are +1
  // sideMove starts at 0, so the first unblocked call raises the event whichever way it points;
  // after that the sign has to flip.
  if (s == sideMove) return;
  sideMove = s;
  PlayerRotate(direct);
}

void PlayerPhysics::ResetParams() {
  PlayerStopMove();
  if (auto* rb = rigidbody_.get()) rb->SetVelocity(Vec3(0.0f));
  CorrectRotate(-1.0f);
}

ContactPlayer PlayerPhysics::GetContacts() const {
  ContactPlayer c;
  auto* cap = capsuleCollider_.get();
  if (!cap) return c;
  const int mask = groundDetect_ ? groundDetect_->GetMask() : 0;
  const float r = cap->radius();
  const float h = cap->height();
  const Transform& t = cap->transform();
  const Vec3 centre = t.position() + t.TransformVector(cap->center());
  const Vec3 u = t.up();
  const Vec3 top = centre + u * (h - 1.0f) * 0.5f;
  const Vec3 bottom = centre - u * (h - 1.0f) * 0.5f;
  const Vec3 up(0, 1, 0), right(1, 0, 0);
  c.Down = groundDetect_ && groundDetect_->CheckDetect();
  // Upright with r = 0.5 and h = 2, top sits 0.5 above the centre; the probe's upper end is 0.25
  // higher with radius 0.3, so it reaches 1.05, just past the body's top at 1.
  c.Up = PhysicsBridge::CheckCapsule(top + up * 0.5f * r, bottom + up * 0.5f * r, 0.6f * r, mask);
  const Vec3 side = right * (r / 1.05f);
  // The ends move towards each other by 0.2h, in the same example from 0.5 to 0.1 either side of
  // the centre, which keeps the floor and ceiling out of an upright body's side probes.
  c.Left = PhysicsBridge::CheckCapsule(top - side + Vec3(0, -0.2f * h, 0), bottom - side + Vec3(0, 0.2f * h, 0), r,
                                       mask);
  c.Right = PhysicsBridge::CheckCapsule(top + side + Vec3(0, -0.2f * h, 0), bottom + side + Vec3(0, 0.2f * h, 0), r,
                                        mask);
  return c;
}

bool PlayerPhysics::CheckJumpInDirection(const Vec3& normalDirect) const {
  if (!GetContacts().Down) return true;
  // Exactly -1: only a direction pointing straight down is refused.
  return glm::dot(normalDirect, Vec3(0, 1, 0)) >= -1.0f;
}

Vec3 PlayerPhysics::GetVelocity() const {
  auto* rb = rigidbody_.get();
  return rb ? rb->velocity() : Vec3(0.0f);
}

void PlayerPhysics::SetPosition(const Vec3& pos) {
  if (auto* rb = rigidbody_.get()) {
    rb->SetPosition(pos);
    rb->transform().SetPosition(pos);
  }
}

void PlayerPhysics::Connect(const Collision&) {}

void PlayerPhysics::Disconnect(const Collision& collision) {
  GameObject* other = collision.gameObject();
  if (other && other->layer() == Layers::NameToLayer("Border")) return;
  PlayerDisconnect();
}

void PlayerPhysics::PlayerStopFly() {
  const ContactPlayer c = GetContacts();
  // The right side is tested first, so contact on both sides gives -1. While isBlock is set the
  // turn is skipped, but the landing is still raised.
  if (c.Right) CorrectRotate(-1.0f);
  else if (c.Left) CorrectRotate(1.0f);
  SetStop();
  PlayerEndFly();
}

void PlayerPhysics::BlockPhysics() {
  isBlock = true;
  SetStop();
}

void PlayerPhysics::UnblockPhysics() {
  isBlock = false;
  OffStop();
}

std::optional<Vec3> PlayerPhysics::CurrentContactNormal() const {
  auto* cp = contactPhysics_.get();
  return cp ? cp->FirstContactNormal() : std::nullopt;
}

}  // namespace kf
