#pragma once
// A laser bolt: a shell whose trail line marks its length. It tests the whole
// visible bolt, tail to head, with one line cast per physics step, and waits
// until the trail has points at all.
#include "enemies/Shell.h"

namespace kf {

class TrailRenderer;

class LaserShell final : public Shell {
 public:
  Ref<kf::TrailRenderer> TrailRenderer;

  void Describe(FieldVisitor& f) override;
  void FixedUpdate() override;

 protected:
  void HideTrail() override;
  // The bolt's line still crosses the hero it bounced off; it must not bounce again
  // on the next step (a bounced bolt does no damage anyway).
  void OnBounced() override { DropPlayerFromMask(); }
};

}  // namespace kf
