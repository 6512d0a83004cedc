/*
 * Shows how many of each booster the hero owns and sends a tap on a counter to the shop. Awake
 * looks up the services and wires the buttons; OnEnable and Start both try to subscribe to the
 * hero's inventory, and from then on its change events redraw the numbers. OnDestroy takes the
 * subscriptions back.
 */
#include "economy/BoostersMenuUI.h"

#include "ui/IShopScreen.h"

#include "economy/IInventory.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/IHero.h"

namespace kf {

KF_REGISTER_COMPONENT(BoosterBtnMenuUI);
KF_REGISTER_COMPONENT(BoostersMenuUI);

void BoosterBtnMenuUI::Describe(FieldVisitor& f) {
  f("Button", Button);
  f("CounterText", CounterText);
  f("CounterPanel", CounterPanel);
  f("CounterAnim", CounterAnim);
}

void BoosterBtnMenuUI::SetCount(int count) {
  if (CounterText) CounterText->SetText(std::to_string(count));
}

void BoostersMenuUI::Describe(FieldVisitor& f) {
  f("_medKitBtn", _medKitBtn);
  f("_hammerBtn", _hammerBtn);
  f("_shieldBtn", _shieldBtn);
}

void BoostersMenuUI::Awake() {
  hero_ = Services().Ref<IHero>();
  shop_ = Services().Ref<IShopScreen>();
  // Each counter opens the shop, where boosters are sold.
  for (BoosterBtnMenuUI* b : {_medKitBtn.get(), _hammerBtn.get(), _shieldBtn.get()})
    if (b && b->Button) b->Button->onClick.Add(this, &BoostersMenuUI::OpenShop);
}

void BoostersMenuUI::OpenShop() {
  if (IShopScreen* s = shop_.get()) s->ShowShop();
}

void BoostersMenuUI::OnEnable() { Connect(); }
void BoostersMenuUI::Start() { Connect(); }

void BoostersMenuUI::Connect() {
  IHero* hero = hero_.get();
  // Start retries when OnEnable found no hero, and the flag keeps a second call from subscribing
  // twice. The numbers are redrawn in either case, so a menu shown again starts with current
  // counts.
  if (connected_ || !hero) {
    UpdateCounters();
    return;
  }
  connected_ = true;
  initedToken_ = hero->InventoryInited().Add([this](IInventory* inv) {
    _inventory = nullptr;  // the one it replaces is gone, with its subscription
    Attach(inv);
  });
  Attach(hero->Inventory());
}

void BoostersMenuUI::OnDestroy() {
  for (BoosterBtnMenuUI* b : {_medKitBtn.get(), _hammerBtn.get(), _shieldBtn.get()})
    if (b && b->Button) b->Button->onClick.Remove(this, &BoostersMenuUI::OpenShop);
  if (!connected_) return;
  if (IHero* hero = hero_.get()) {
    hero->InventoryInited().Remove(initedToken_);
    // _inventory is only compared until it proves to be the hero's current one; a replaced
    // inventory is gone, and calling Changed() on it would touch a dead object.
    if (_inventory && hero->Inventory() == _inventory) _inventory->Changed().Remove(changedToken_);
  }
}

void BoostersMenuUI::Attach(IInventory* inventory) {
  _inventory = inventory;
  if (_inventory) changedToken_ = _inventory->Changed().Add([this] { UpdateCounters(); });
  UpdateCounters();
}

void BoostersMenuUI::UpdateCounters() {
  auto set = [this](const Ref<BoosterBtnMenuUI>& b, BoosterName kind) {
    // Without an inventory the counters read 0.
    if (b) b->SetCount(_inventory ? _inventory->Count(kind) : 0);
  };
  set(_medKitBtn, BoosterName::MedKit);
  set(_hammerBtn, BoosterName::Hammer);
  set(_shieldBtn, BoosterName::Shield);
}

}  // namespace kf
