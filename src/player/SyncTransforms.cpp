#include "player/SyncTransforms.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"

namespace kf {

KF_REGISTER_COMPONENT(SyncTransforms);

namespace {
// Far deeper than any skeleton: a hierarchy deeper than this is not a body.
constexpr int kMaxDepth = 64;
}  // namespace

void SyncTransforms::Describe(FieldVisitor& f) { f("root", root); }

void SyncTransforms::SyncFrom(const Transform& source) {
  if (Transform* r = root.get()) Copy(source, *r, 0);
}

void SyncTransforms::Copy(const Transform& from, Transform& to, int depth) {
  to.SetPosition(from.position());
  to.SetRotation(from.rotation());
  const int n = from.childCount();
  if (n == 0 || n != to.childCount() || depth >= kMaxDepth) return;
  for (int i = 0; i < n; ++i) Copy(*from.GetChild(i), *to.GetChild(i), depth + 1);
}

}  // namespace kf
