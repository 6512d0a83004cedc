/*
 * Collisions enter through Connect and Disconnect, and movement requests leave as events for
 * listeners such as the animation mapping. GetContacts probes the surroundings afresh on each
 * call, and PlayerStopFly uses it to turn the body away from a wall before freezing it. While
 * isBlock is set, Connect and CorrectRotate do nothing.
 */
#include "enemies/NinjaPhysics.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"

namespace kf {

void NinjaPhysics::SetRigidbody(Rigidbody* rigidbody, CapsuleCollider* capsule, int contactMask) {
  rigidbody_ = Ref<Rigidbody>(rigidbody);
  capsule_ = Ref<CapsuleCollider>(capsule);
  mask_ = contactMask;
}

void NinjaPhysics::Connect(const Collision& collision) {
  // 1.
  if (isBlock) return;
  GameObject* other = collision.gameObject();
  if (other && (other->layer() == Layers::NameToLayer("Border") || other->layer() == Layers::NameToLayer("EnemyRagdoll")))
    return;
  // 2. Out of a ceiling it has run into.
  Rigidbody* rb = rigidbody_.get();
  const Vec3 up(0, 1, 0);
  Vec3 sum(0.0f);
  for (const ContactPoint& c : collision.contacts) {
    // The dot with up is the normal's y: a flat ceiling gives -1 and passes, a vertical wall gives
    // 0 and does not.
    if (rb && glm::dot(up, c.normal) < CeilingDot) {
      // A negative separation moves the body along the normal: -0.1 with normal (0, -1, 0) shifts
      // it 0.1 down.
      const Vec3 p = rb->position() - c.separation * c.normal;
      rb->SetPosition(p);
      rb->transform().SetPosition(p);
    }
    sum += c.normal;
  }
  // 3.
  if (!collision.contacts.empty()) connectNormal = sum / static_cast<float>(collision.contacts.size());
  // 4.
  PlayerConnect(collision);
}

void NinjaPhysics::Disconnect(const Collision& collision) {
  GameObject* other = collision.gameObject();
  if (other && other->layer() == Layers::NameToLayer("Border")) return;
  PlayerDisconnect();
}

void NinjaPhysics::SetStop() {
  if (Rigidbody* rb = rigidbody_.get()) {
    rb->SetVelocity(Vec3(0.0f));
    rb->SetConstraints(StoppedConstraints);
  }
  isStop = true;
}

void NinjaPhysics::OffStop() {
  if (Rigidbody* rb = rigidbody_.get()) rb->SetConstraints(JumpConstraints);
  isStop = false;
}

void NinjaPhysics::CorrectRotate(float direct) {
  if (isBlock) return;
  const int s = direct < 0.0f ? -1 : 1;  // sign(0) is +1
  // sideMove starts at 0, which matches neither sign, so the first unblocked call raises
  // PlayerRotate whatever the direction.
  if (s == sideMove) return;
  sideMove = s;
  PlayerRotate(direct);
}

void NinjaPhysics::ResetParams() {
  PlayerStopMove();
  if (Rigidbody* rb = rigidbody_.get()) rb->SetVelocity(Vec3(0.0f));
  CorrectRotate(-1.0f);
}

NinjaContacts NinjaPhysics::GetContacts() const {
  NinjaContacts c;
  const CapsuleCollider* cap = capsule_.get();
  if (!cap) return c;
  const float r = cap->radius(), h = cap->height();
  const Transform& t = cap->transform();
  const Vec3 centre = t.position() + t.TransformVector(cap->center());
  const Vec3 top = centre + Vec3(0, (h - 1.0f) * 0.5f, 0), bottom = centre - Vec3(0, (h - 1.0f) * 0.5f, 0);
  const Vec3 feet = centre - Vec3(0, h * 0.5f, 0);
  // The lowest reach is exactly DownProbe below the feet whatever the radius: with r = 0.4 the
  // lower sphere sits 0.08 above the feet and reaches 0.2 down, to 0.12 below.
  c.Down = Physics::CheckCapsule(feet + Vec3(0, r * 0.5f, 0), feet - Vec3(0, DownProbe - r * 0.5f, 0), r * 0.5f, mask_);
  c.Up = Physics::CheckCapsule(top + Vec3(0, 0.5f * r, 0), bottom + Vec3(0, 0.5f * r, 0), 0.6f * r, mask_);
  const Vec3 side(r / 1.05f, 0, 0);
  // The side probes pull both ends 0.2 h toward the middle: with h = 2 they move from 0.5 to 0.1
  // off the centre, which keeps floor and ceiling from counting as walls.
  c.Left = Physics::CheckCapsule(top - side + Vec3(0, -0.2f * h, 0), bottom - side + Vec3(0, 0.2f * h, 0), r, mask_);
  c.Right = Physics::CheckCapsule(top + side + Vec3(0, -0.2f * h, 0), bottom + side + Vec3(0, 0.2f * h, 0), r, mask_);
  return c;
}

Vec3 NinjaPhysics::GetVelocity() const {
  const Rigidbody* rb = rigidbody_.get();
  return rb ? rb->velocity() : Vec3(0.0f);
}

void NinjaPhysics::PlayerStopFly() {
  const NinjaContacts c = GetContacts();
  if (c.Right) CorrectRotate(-1.0f);
  else if (c.Left) CorrectRotate(1.0f);
  // The turn and the freeze come before PlayerEndFly, so its listeners find the body already
  // stopped.
  SetStop();
  PlayerEndFly();
}

void NinjaPhysics::BlockPhysics() {
  isBlock = true;
  SetStop();
}

void NinjaPhysics::UnblockPhysics() {
  isBlock = false;
  OffStop();
}

}  // namespace kf
