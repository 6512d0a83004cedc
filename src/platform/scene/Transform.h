#pragma once
// Position, rotation and scale with a parent–child hierarchy. The engine is
// left-handed like the editors our data comes from: x right, y up, z forward
// (into the screen); the play plane is z = 0. Euler angles are degrees, applied
// Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace kf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);  // degrees, each in [0, 360)

class Transform final : public Component {
 public:
  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }

  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(QuatFromEuler(e)); }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);
  Vec3 lossyScale() const;
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  void SetForward(const Vec3& f);
  void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
  void Translate(const Vec3& d) { SetPosition(position() + d); }
  void Rotate(const Vec3& eulerDegrees);  // in local space

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;

  Transform* parent() const { return parent_; }
  // Keeps the world pose by default, as a re-parent in the editor does.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  // A path of child names separated by '/', relative to this transform.
  Transform* Find(const std::string& path) const;
  Transform* root();
  bool IsChildOf(const Transform* other) const;  // true for itself too
  std::string Path() const;  // names from the root, joined by '/'

  // Bumped whenever the world pose of this transform may have changed.
  std::uint64_t worldVersion() const { return worldVersion_; }

 private:
  friend class Scene;
  friend class GameObject;
  void MarkDirty();
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Mat4 world_{1.0f};
  mutable bool dirty_ = true;
  // The world rotation, kept beside the matrix: deep bone chains ask for it every step.
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool rotationDirty_ = true;
  std::uint64_t worldVersion_ = 1;
};

}  // namespace kf
