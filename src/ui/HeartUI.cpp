/*
 * Shows and hides a heart through its animator, acting only when the wanted state differs from the
 * last one.
 */
#include "ui/HeartUI.h"

#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/ui/Image.h"

namespace kf {

KF_REGISTER_COMPONENT(HeartUI);

void HeartUI::Describe(FieldVisitor& f) {
  f("noHeartImage", noHeartImage);
  f("heartImage", heartImage);
  f("animator", animator);
}

void HeartUI::OnEnable() {
  if (Image* h = heartImage.get()) h->SetEnabled(isVisible_);
}

void HeartUI::SetHeartVisibility(bool visible) {
  if (isVisible_ && !visible) {
    // The image stays enabled so the animation can be seen; the next OnEnable turns it off.
    if (Animator* a = animator.get()) a->SetBool("Show", false);
  } else if (!isVisible_ && visible) {
    // OnEnable may have disabled the image while the heart was hidden.
    if (Image* h = heartImage.get()) h->SetEnabled(true);
    if (Animator* a = animator.get()) a->SetBool("Show", true);
  }
  isVisible_ = visible;
}

}  // namespace kf
