/*
 * Keeps the bar, its text and the portrait in step with the hero and skin services. Awake,
 * OnEnable and Start write the current health directly; Start also subscribes to both services.
 * From then on a health event starts HealthbarAnim, which calls UpdateHealthbar frame by frame
 * until the target is reached.
 */
#include "ui/HealthUI.h"

#include <algorithm>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/IHero.h"
#include "skins/ISkinService.h"
#include "skins/Skin.h"

namespace kf {

KF_REGISTER_COMPONENT(HealthUI);

HealthUI* HealthUI::Instance = nullptr;

void HealthUI::Describe(FieldVisitor& f) {
  f("currSkinImage", currSkinImage);
  f("_healthbar", _healthbar);
  f("_healthbarText", _healthbarText);
  f("_healthbarAnimTime", _healthbarAnimTime);
  f("_healthTextAnim", _healthTextAnim);
  f("_healthbarAnim", _healthbarAnim);
}

void HealthUI::Awake() {
  SingletonOverwrite(Instance, this);
  hero_ = Services().Ref<IHero>();
  skins_ = Services().Ref<ISkinService>();
  ShowHeroHealth();
}

// Writes the present health with no slide, so a bar that is enabled again doesn't show a stale
// value.
void HealthUI::OnEnable() { ShowHeroHealth(); }

void HealthUI::Start() {
  UpdateCurrSkinSprite();
  ShowHeroHealth();
  if (IHero* hero = hero_.get()) {
    subscribedHero_ = hero;
    heroToken_ = hero->HealthChanged().Add([this](int h) { OnHealthChanged(h); });
  }
  if (ISkinService* skins = skins_.get()) {
    subscribedSkins_ = skins;
    skinToken_ = skins->OnCurrentCharacterSkinChanged().Add([this](CharacterSkin* s) { OnCurrentCharacterSkinChanged(s); });
  }
}

void HealthUI::OnDestroy() {
  // Only from what is still there: the hero may have gone first as the scene unloads.
  if (IHero* hero = hero_.get(); hero && hero == subscribedHero_) hero->HealthChanged().Remove(heroToken_);
  // The comparison keeps the token from being used on a service other than the one that issued it.
  if (ISkinService* skins = skins_.get(); skins && skins == subscribedSkins_)
    skins->OnCurrentCharacterSkinChanged().Remove(skinToken_);
  subscribedHero_ = nullptr;
  subscribedSkins_ = nullptr;
  SingletonClear(Instance, this);
}

void HealthUI::ShowHeroHealth() {
  if (IHero* hero = hero_.get()) UpdateHealthbar(hero->Health(), hero->MaxHealth());
}

void HealthUI::UpdateHealthbar(int health, int maxHealth) {
  if (Slider* bar = _healthbar.get()) {
    // The maximum goes first: a slider that clamps to its range would otherwise cut a value above
    // the old maximum.
    bar->SetMaxValue(static_cast<float>(maxHealth));
    bar->SetValue(static_cast<float>(health));
  }
  if (Text* t = _healthbarText.get()) t->SetText(std::to_string(health) + "/" + std::to_string(maxHealth));
}

void HealthUI::PlayHealthPulseAnim() {
  if (Animator* a = _healthTextAnim.get()) a->SetTrigger("Pulse");
}

void HealthUI::PlayHealthbarPulseAnim() {
  if (Animator* a = _healthbarAnim.get()) a->SetTrigger("Pulse");
}

void HealthUI::UpdateCurrSkinSprite() {
  Image* image = currSkinImage.get();
  ISkinService* skins = skins_.get();
  if (!image || !skins) return;
  // With no skin or no icon the previous portrait stays.
  if (CharacterSkin* skin = skins->CurrentCharacterSkin(); skin && skin->IconSprite) {
    image->sprite = skin->IconSprite;
    image->preserveAspect = true;
  }
}

void HealthUI::OnHealthChanged(int) {
  // Two slides at once would write different values to the same bar. The event's number is unused,
  // as the routine reads Health() itself.
  if (anim_) anim_.Stop();
  anim_ = StartRoutine(HealthbarAnim());
}

void HealthUI::OnCurrentCharacterSkinChanged(CharacterSkin*) { UpdateCurrSkinSprite(); }

Routine HealthUI::HealthbarAnim() {
  IHero* hero = hero_.get();
  if (!hero) co_return;
  // Without a slider the start equals the target, so the text goes to the new number at once.
  const float start = _healthbar ? _healthbar->value() : static_cast<float>(hero->Health());
  const int target = hero->Health();
  float t = 0;
  // From 100 to 60 in 0.35 s, the first pass has k = 0 and shows 100; at 0.1 s k is about 0.286,
  // which gives 88.57 and shows 88. A time of zero or less skips the loop, and with it the
  // division.
  while (t < _healthbarAnimTime) {
    const float k = std::clamp(t / _healthbarAnimTime, 0.0f, 1.0f);
    // Truncated toward zero, as the number is read.
    const int shown = static_cast<int>(start + (static_cast<float>(target) - start) * k);
    // The hero is looked up again after each wait, because it may have gone in the meantime.
    if (IHero* h = hero_.get()) UpdateHealthbar(shown, h->MaxHealth());
    t += Time::unscaledDeltaTime();
    co_await NextFrame{};
  }
  // Inside the loop k stays below 1, so the exact target is written here.
  if (IHero* h = hero_.get()) UpdateHealthbar(target, h->MaxHealth());
}

}  // namespace kf
