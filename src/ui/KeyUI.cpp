/*
 * Switches one slot between its filled and empty look by swapping the image's colour and turning
 * the extra effect on only for the empty look; unset references are skipped.
 */
#include "ui/KeyUI.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"

namespace kf {

KF_REGISTER_COMPONENT(KeyUI);

void KeyUI::Describe(FieldVisitor& f) {
  f("noKeyColor", noKeyColor);
  f("keyColor", keyColor);
  f("_noKeyEffect", _noKeyEffect);
  f("image", image);
}

void KeyUI::SetKey() {
  if (image) image->color = keyColor;
  if (_noKeyEffect) _noKeyEffect->SetEnabled(false);
}

void KeyUI::SetNoKey() {
  if (image) image->color = noKeyColor;
  if (_noKeyEffect) _noKeyEffect->SetEnabled(true);
}

}  // namespace kf
