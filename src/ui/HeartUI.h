#pragma once
// A heart icon of the interface that shows and hides with an animation ("Show").
// Nothing in the flow changes its visibility yet; screens may wire it.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class Animator;
class Image;

class HeartUI final : public Component {
 public:
  Ref<Image> noHeartImage;
  Ref<Image> heartImage;
  Ref<Animator> animator;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void SetHeartVisibility(bool visible);
  bool IsVisible() const { return isVisible_; }

 private:
  bool isVisible_ = true;
};

}  // namespace kf
