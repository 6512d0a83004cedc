#pragma once
// The level menu's booster counters: how many hammers, med kits and shields the
// hero owns, kept up to date with the inventory (and brought up to date whenever
// they show). Each counter's button opens the shop.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/events/Event.h"

namespace kf {

class Animator;
class Button;
class Text;
class IHero;
class IInventory;
class IShopScreen;

class BoosterBtnMenuUI final : public Component {
 public:
  Ref<kf::Button> Button;
  Ref<Text> CounterText;
  Ref<GameObject> CounterPanel;
  Ref<Animator> CounterAnim;

  void Describe(FieldVisitor& f) override;
  void SetCount(int count);
};

class BoostersMenuUI final : public Component {
 public:
  Ref<BoosterBtnMenuUI> _medKitBtn;
  Ref<BoosterBtnMenuUI> _hammerBtn;
  Ref<BoosterBtnMenuUI> _shieldBtn;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  // Whenever the counters show (the first launch hides them before their first frame).
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  void UpdateCounters();
  void OpenShop();

 private:
  // Follows the hero's inventory from now on (once); the counters are brought up to date.
  void Connect();
  void Attach(IInventory* inventory);
  bool connected_ = false;
  ServiceRef<IHero> hero_;
  ServiceRef<IShopScreen> shop_;
  IInventory* _inventory = nullptr;
  EventToken changedToken_ = 0;
  EventToken initedToken_ = 0;
};

}  // namespace kf
