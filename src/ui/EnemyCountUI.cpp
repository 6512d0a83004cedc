/*
 * Writes a number and a sprite into two wired UI parts; a part whose reference is empty is
 * skipped, so either may be left unset.
 */
#include "ui/EnemyCountUI.h"

#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Objects.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(EnemyCountUI);

EnemyCountUI* EnemyCountUI::EnemyCount = nullptr;

void EnemyCountUI::Describe(FieldVisitor& f) {
  f("text", text);
  f("soldierIcon", soldierIcon);
  f("enemyImage", enemyImage);
}

void EnemyCountUI::Awake() { SingletonKeepFirst(EnemyCount, this); }
void EnemyCountUI::OnDestroy() { SingletonClear(EnemyCount, this); }

void EnemyCountUI::SetCount(int count) {
  if (Text* t = text.get()) t->SetText(std::to_string(count));
}

void EnemyCountUI::SetIcon(const SpriteRef& icon) {
  if (Image* i = enemyImage.get()) {
    // The new icon may have other proportions than the last one, so the aspect flag is set along
    // with it.
    i->sprite = icon;
    i->preserveAspect = true;
  }
}

}  // namespace kf
