/*
 * Stores a local pose and derives the world pose on demand. Setters write local values and mark
 * the subtree dirty; the next read rebuilds the cached matrix or rotation from the parent's.
 * World-space setters first convert into the parent's space, then use the local ones. parent_ and
 * the parent's children_ must change together, since dirtiness travels down one and poses are
 * built up the other.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace kf {

// A positive x looks down: (90, 0, 0) turns forward (0, 0, 1) into (0, -1, 0).
Quat QuatFromEuler(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;  // Z first, then X, then Y
}

Vec3 EulerFromQuat(const Quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };
  // For the Y * X * Z product this element is -sin(x). Rounding can push it just past 1, where
  // asin would give NaN, hence the clamp.
  const float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    // Near x = 90 or -90 the y and z turns share an axis and cannot be told apart, so z becomes 0
    // and y takes the whole turn: (90, 50, 20) reads back as (90, 30, 0).
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0;
  }
  Vec3 e = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    e[i] = std::fmod(e[i], 360.0f);
    if (e[i] < 0) e[i] += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself, which would break the [0, 360)
    // range; -30 simply becomes 330.
    if (e[i] >= 359.9999f) e[i] = 0;
  }
  return e;
}

void Transform::MarkDirty() {
  dirty_ = true;
  rotationDirty_ = true;
  ++worldVersion_;
  // Goes on even below nodes that are already dirty, so each descendant's version moves with every
  // change.
  for (Transform* c : children_) c->MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // Scale acts first, then rotation, then translation: with scale 2 and position (1, 0, 0), the
    // local point (3, 0, 0) lands at (7, 0, 0).
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f)) : p);
}

Quat Transform::rotation() const {
  if (rotationDirty_) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    rotationDirty_ = false;
  }
  return worldRotation_;
}

void Transform::SetRotation(const Quat& q) {
  // World is parent * local, so the parent's turn is undone on the left: a world yaw of 120 under
  // a parent yaw of 90 gives a local yaw of 30.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

// A per-axis product up the chain that ignores rotation, so it is not exact when a rotated child
// sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetForward(const Vec3& f) {
  if (glm::length(f) < 1e-6f) return;
  LookAt(position() + f);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 f = target - position();
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  Vec3 up = worldUp;
  // Looking almost along up would make the cross product vanish and its normalisation fail, so z
  // stands in as up.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
  // Left-handed basis: right = up x forward.
  Vec3 r = glm::normalize(glm::cross(up, f));
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  SetRotation(glm::quat_cast(m));
}

void Transform::Rotate(const Vec3& e) { SetLocalRotation(localRotation_ * QuatFromEuler(e)); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // Taken before parent_ changes, because a rebuild after that would use the new parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  GameObject& go = gameObject();
  // A child lives in its parent's scene.
  if (parent_ && parent_->gameObject().scene() != go.scene() && go.scene() && parent_->gameObject().scene()) {
    go.scene()->MoveRootTo(&go, *parent_->gameObject().scene());
  }
  if (worldPositionStays) {
    MarkDirty();
    SetPosition(wp);
    SetRotation(wr);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 becomes 3; a zero parent axis keeps the world
    // value to avoid dividing by zero. The field is written directly, so the MarkDirty below must
    // follow.
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  MarkDirty();
  go.UpdateActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    Scene* s = gameObject().scene();
    if (!s) return 0;
    auto roots = s->rootObjects();
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == &gameObject()) return static_cast<int>(i);
    return 0;
  }
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  std::erase(c, this);
  // The index counts positions after this transform is taken out: moving A to 1 in A, B, C gives
  // B, A, C.
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
  if (path.empty()) return const_cast<Transform*>(this);
  const std::size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (Transform* c : children_)
    if (c->gameObject().name == head) {
      if (slash == std::string::npos) return c;
      // Siblings may share a name, so a failed search below one goes on to the next. A trailing
      // slash leaves an empty rest, which yields the child itself.
      if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

std::string Transform::Path() const {
  std::string p = gameObject().name;
  for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject().name + "/" + p;
  return p;
}

}  // namespace kf
