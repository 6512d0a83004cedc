#pragma once
// The hero's health bar at the top left: the current hero skin's portrait, a
// bar and "health/max". A change of health slides the bar to the new value in
// real time (slow motion and the pause do not hold it up).
//
// What must stay true: the shown value is truncated toward zero while it
// moves, so a falling bar shows the lower number from its second frame and a
// rising one shows the new number only at the end; a new change cancels the
// running slide and starts from where the bar stands.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"
#include "ui/IHealthBar.h"

namespace kf {

class Animator;
class CharacterSkin;
class IHero;
class ISkinService;
class Image;
class Slider;
class Text;

class HealthUI final : public Component, public IHealthBar {
 public:
  static HealthUI* Instance;

  Ref<Image> currSkinImage;
  Ref<Slider> _healthbar;
  Ref<Text> _healthbarText;
  float _healthbarAnimTime = 0.35f;
  Ref<Animator> _healthTextAnim;
  Ref<Animator> _healthbarAnim;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  void UpdateHealthbar(int health, int maxHealth);
  void PlayHealthPulseAnim() override;
  void PlayHealthbarPulseAnim() override;
  void UpdateCurrSkinSprite();
  void OnHealthChanged(int health);
  void OnCurrentCharacterSkinChanged(CharacterSkin* skin);
  bool Animating() const { return static_cast<bool>(anim_); }

 private:
  Routine HealthbarAnim();
  void ShowHeroHealth();

  ServiceRef<IHero> hero_;
  ServiceRef<ISkinService> skins_;
  IHero* subscribedHero_ = nullptr;
  ISkinService* subscribedSkins_ = nullptr;
  EventToken heroToken_ = 0, skinToken_ = 0;
  RoutineHandle anim_;
};

}  // namespace kf
