#pragma once
// Poses one skeleton like another: SyncFrom copies, recursively, each node's
// world position and rotation from a source hierarchy onto root's. Children
// are matched by index, and only below nodes that have the same non-zero
// number of children on both sides.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace kf {

class SyncTransforms final : public Component {
 public:
  Ref<Transform> root;

  void Describe(FieldVisitor& f) override;
  void SyncFrom(const Transform& source);

 private:
  static void Copy(const Transform& from, Transform& to, int depth);
};

}  // namespace kf
