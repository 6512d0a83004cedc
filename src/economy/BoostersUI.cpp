/*
 * Drives the level's booster buttons from four sources: the hero's inventory, the coin balance,
 * the stage's price list and a real-time cool-down. Awake binds the buttons and the stage event,
 * and Start subscribes to the profile and the inventory. Changes in these lead to Refresh, which
 * reads the present state afresh and sets counters, clickability and purchase offers for one kind.
 * A press goes through OnMainClick to the hero, while Update ends the cool-down and places the
 * tutorial finger.
 */
#include "economy/BoostersUI.h"

#include "core/EventManager.h"
#include "core/ILevelRun.h"
#include "economy/BoosterBtnUI.h"
#include "economy/IBooster.h"
#include "economy/IInventory.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/IHero.h"
#include "services/IAnalytics.h"

namespace kf {

KF_REGISTER_COMPONENT(BoostersUI);

BoostersUI* BoostersUI::Instance = nullptr;

namespace {
void Show(Button* b, bool shown) {
  if (b) b->gameObject().SetActive(shown);
}
}  // namespace

void BoostersUI::Describe(FieldVisitor& f) {
  f("_panel", _panel);
  f("_medKitBtns", _medKitBtns);
  f("_hammerBtn", _hammerBtn);
  f("_shieldBtn", _shieldBtn);
  f("_gameConfig", _gameConfig);
  f("_fingerFtue", _fingerFtue);
  f("_boostersPriceConfig", _boostersPriceConfig);
}

void BoostersUI::Awake() {
  SingletonOverwrite(Instance, this);
  ServiceLocator& services = Services();
  hero_ = services.Ref<IHero>();
  run_ = services.Ref<ILevelRun>();
  analytics_ = services.Ref<IAnalytics>();
  events_ = services.FindService<EventManager>();
  if (events_) events_->OnStageInited.Add(this, &BoostersUI::OnStageInited);
  for (BoosterBtnUI* b : AllButtons()) b->SetOwner(this);
  auto wire = [this](BoosterBtnUI* b, BoosterName kind) {
    if (!b || !b->Button) return;
    // The handler holds a Ref and tests it, so a click that arrives after this component is
    // destroyed does nothing. Of the med kit buttons only the first is wired here; one added
    // through AddMedKitButton gets no main-click handler from this class.
    b->Button->onClick.Add([self = Ref<BoostersUI>(this), kind] {
      if (self) self->OnMainClick(kind);
    });
  };
  wire(MedKitBtn(0), BoosterName::MedKit);
  wire(_hammerBtn.get(), BoosterName::Hammer);
  wire(_shieldBtn.get(), BoosterName::Shield);
}

void BoostersUI::Start() {
  // The run and the hero have woken by now, whatever the order of the scene's objects.
  if (ILevelRun* run = run_.get(); run && run->Profile()) {
    profile_ = run->Profile();
    profile_->OnSoftCoinsChanged.Add(this, &BoostersUI::OnCoinsChanged);
  }
  if (IHero* hero = hero_.get()) {
    inventoryInitedToken_ = hero->InventoryInited().Add([this](IInventory* inv) {
      // The inventory it replaces is gone: its subscription went with it.
      inventory_ = nullptr;
      inventoryToken_ = 0;
      AttachInventory(inv);
    });
    AttachInventory(hero->Inventory());
  } else {
    RefreshAll();
  }
}

void BoostersUI::OnDestroy() {
  if (events_) events_->OnStageInited.RemoveReceiver(this);
  if (IHero* hero = hero_.get()) {
    hero->InventoryInited().Remove(inventoryInitedToken_);
    // The remembered inventory may have been replaced, so it is used only if the hero still
    // reports the same pointer; the profile below gets the same test.
    if (inventory_ && hero->Inventory() == inventory_) inventory_->Changed().Remove(inventoryToken_);
  }
  if (profile_ && run_ && run_->Profile() == profile_) profile_->OnSoftCoinsChanged.RemoveReceiver(this);
  SingletonClear(Instance, this);
}

void BoostersUI::Update() {
  // The cool-down's end (the timer's Elapsed): the offers come back.
  if (cooldownRunning_ && Time::realtimeSinceStartup() >= cooldownUntil_) {
    // Clearing the flag makes this branch run once per cool-down, not on every frame after its
    // end.
    cooldownRunning_ = false;
    RefreshAll();
  }
  PlaceTutorialFinger();
}

void BoostersUI::PlaceTutorialFinger() {
  GameObject* finger = _fingerFtue.get();
  if (!finger) return;
  // A finger on a button the player cannot see yet (the hammer still floats where the chest
  // was) points at nothing: it waits for the button.
  const BoosterBtnUI* hammer = _hammerBtn.get();
  const bool show = tutorialFinger_ && hammer && hammer->gameObject().activeInHierarchy();
  if (finger->activeSelf() != show) finger->SetActive(show);
}

// 60 seconds stand in when no game config is assigned.
float BoostersUI::CooldownSeconds() const { return _gameConfig ? _gameConfig->GetBoosterForAdsCD : 60.0f; }

// The time is tested as well as the flag: once the deadline has passed the answer is false, even
// if Update has not yet cleared the flag.
bool BoostersUI::CooldownRunning() const { return cooldownRunning_ && Time::realtimeSinceStartup() < cooldownUntil_; }

void BoostersUI::StartCooldown() {
  cooldownRunning_ = true;
  // Real time is used, so a paused or slowed game does not stretch the wait: started at 100 s with
  // 60 s to run, it ends at 160 s. A second call replaces the deadline instead of adding to it.
  cooldownUntil_ = Time::realtimeSinceStartup() + CooldownSeconds();
  RefreshAll();
}

BoosterBtnUI* BoostersUI::MedKitBtn(int i) const {
  return i >= 0 && i < static_cast<int>(_medKitBtns.size()) ? _medKitBtns[static_cast<std::size_t>(i)].get() : nullptr;
}

std::vector<BoosterBtnUI*> BoostersUI::ButtonsOf(BoosterName kind) const {
  std::vector<BoosterBtnUI*> out;
  switch (kind) {
    case BoosterName::MedKit:
      for (const auto& b : _medKitBtns)
        if (b) out.push_back(b.get());
      break;
    case BoosterName::Hammer:
      if (_hammerBtn) out.push_back(_hammerBtn.get());
      break;
    case BoosterName::Shield:
      if (_shieldBtn) out.push_back(_shieldBtn.get());
      break;
  }
  return out;
}

std::vector<BoosterBtnUI*> BoostersUI::AllButtons() const {
  // The order the game has always kept: both med kits, then shield, then hammer.
  std::vector<BoosterBtnUI*> out = ButtonsOf(BoosterName::MedKit);
  for (BoosterName k : {BoosterName::Shield, BoosterName::Hammer})
    for (BoosterBtnUI* b : ButtonsOf(k)) out.push_back(b);
  return out;
}

IInventory* BoostersUI::Inventory() const {
  IHero* hero = hero_.get();
  return hero ? hero->Inventory() : nullptr;
}

int BoostersUI::Coins() const { return profile_ ? profile_->SoftCoins() : 0; }

void BoostersUI::AttachInventory(IInventory* inventory) {
  // inventory_ only records where the subscription lives; counts are read through Inventory(),
  // which asks the hero each time.
  inventory_ = inventory;
  RefreshAll();
  if (inventory_) inventoryToken_ = inventory_->Changed().Add([this] { OnInventoryChanged(); });
}

void BoostersUI::OnInventoryChanged() {
  // Owned kinds' buttons appear; none disappears here.
  if (IInventory* inv = Inventory())
    for (BoosterName kind : kAllBoosterNames) {
      auto buttons = ButtonsOf(kind);
      // The first button stands for its kind: if it is already switched on, or none is owned,
      // nothing is switched.
      if (!buttons.empty() && !buttons.front()->gameObject().activeSelf() && inv->Count(kind) > 0)
        SetBoosterButtonActive(kind, true);
    }
  RefreshAll();
}

void BoostersUI::RefreshAll() {
  for (BoosterName kind : kAllBoosterNames) Refresh(kind);
}

void BoostersUI::Refresh(BoosterName kind) {
  const auto buttons = ButtonsOf(kind);
  if (buttons.empty()) return;
  IInventory* inv = Inventory();
  const int count = inv ? inv->Count(kind) : 0;
  // Counters are updated before the early return below, so the number stays right while a booster
  // is in effect.
  for (BoosterBtnUI* b : buttons) b->SetCounterText(count);
  BoosterBtnUI* first = buttons.front();
  if (first->BoosterIsActive()) return;  // the fill shows; the rest waits for the booster's end
  const bool owned = count > 0;
  const bool cooldown = CooldownRunning();
  const int coins = Coins();
  for (BoosterBtnUI* b : buttons) {
    b->SetCounterPanelVisible(owned);
    // The main button is dead only when nothing is owned, the coins fall short and the cool-down
    // runs.
    b->SetMainClickable(owned || coins >= b->BoosterPrice || !cooldown);
  }
  // The purchase offers of the in-level button (the failure panel sets its own).
  const bool affordable = coins >= first->BoosterPrice;
  // An owned booster needs no offer. Otherwise, at a price of 50, a balance of 80 coins brings the
  // coin offer; 30 coins bring the advertisement, or neither offer while the cool-down runs.
  if (owned) {
    Show(first->GetBoosterForSoftBtn.get(), false);
    Show(first->GetBoosterForAdsBtn.get(), false);
  } else if (cooldown) {
    Show(first->GetBoosterForAdsBtn.get(), false);
    Show(first->GetBoosterForSoftBtn.get(), affordable);
  } else {
    Show(first->GetBoosterForSoftBtn.get(), affordable);
    Show(first->GetBoosterForAdsBtn.get(), !affordable);
  }
}

void BoostersUI::OnMainClick(BoosterName kind) {
  IInventory* inv = Inventory();
  IHero* hero = hero_.get();
  const auto buttons = ButtonsOf(kind);
  if (!inv || !hero || buttons.empty()) return;
  auto booster = inv->First(kind);
  // A press with none owned, or while this kind is still in effect, uses nothing up.
  if (!booster || buttons.front()->BoosterIsActive()) return;
  // Each button of the kind is given the booster first, so the buttons already hold it when
  // UseBooster runs.
  for (BoosterBtnUI* b : buttons) b->SetBooster(booster);
  hero->UseBooster(*booster);
  if (IAnalytics* a = analytics_.get())
    a->ReportPerksUse(run_ ? run_->LevelNumber() : 0, run_ ? run_->StageIndex() : 0,
                      booster->Data() ? booster->Data()->BoosterName : kind);
  // The med kit's record has a health amount and no Duration; its buttons are brought up to date
  // at once.
  if (kind == BoosterName::MedKit) Refresh(kind);
}

void BoostersUI::OnStageInited(Stage&) {
  ILevelRun* run = run_.get();
  const int stage = run ? run->StageIndex() : 0;
  if (stage > 0) {
    if (!_boostersPriceConfig) {
      Log::Error("BoostersUI on \"", gameObject().name, "\" has no BoostersPriceConfig; prices stay as they are");
    } else {
      try {
        for (BoosterBtnUI* b : AllButtons()) {
          if (!b->Kind()) continue;
          // run is not null here: without a run, stage is 0 and this branch is skipped.
          const auto price = _boostersPriceConfig->PriceOf(*b->Kind(), run->LevelNumber(), stage);
          if (!price) {
            Log::Error("BoostersPriceConfig lists no price for ", BoosterNameText(*b->Kind()), " on level ",
                       run->LevelNumber(), ", stage ", stage);
            // An unlisted booster keeps its earlier price, and the other buttons still get theirs.
            continue;
          }
          b->BoosterPrice = *price;
          b->SetBoosterForSoftText(std::to_string(*price));
        }
      } catch (const ConfigValueMissing& e) {
        Log::Error(e.what());
        return;
      }
    }
  }
  RefreshAll();
}

void BoostersUI::SetBoosterButtonActive(BoosterName kind, bool active) {
  for (BoosterBtnUI* b : ButtonsOf(kind)) b->gameObject().SetActive(active);
}

void BoostersUI::SetMedKitBtnActive(bool active) { SetBoosterButtonActive(BoosterName::MedKit, active); }
void BoostersUI::SetHammerBtnActive(bool active) { SetBoosterButtonActive(BoosterName::Hammer, active); }
void BoostersUI::SetShieldBtnActive(bool active) { SetBoosterButtonActive(BoosterName::Shield, active); }

void BoostersUI::SetPanelActive(bool active) {
  if (_panel) _panel->SetActive(active);
}

void BoostersUI::SwitchBoosterButtonsOff() {
  SetMedKitBtnActive(false);
  SetHammerBtnActive(false);
  SetShieldBtnActive(false);
}

void BoostersUI::ShowPickedUpBoosterButtons() {
  // The chests remember every kind that ever dropped; those buttons show from the stage's start.
  if (Prefs::GetBool(HammerPickedUpKey, false)) SetHammerBtnActive(true);
  if (Prefs::GetBool(MedKitPickedUpKey, false)) SetMedKitBtnActive(true);
  if (Prefs::GetBool(ShieldPickedUpKey, false)) SetShieldBtnActive(true);
  // Also shows kinds that are owned but have no stored flag, then refreshes all three.
  OnInventoryChanged();
}

void BoostersUI::PlayCounterPulse(BoosterName kind) {
  for (BoosterBtnUI* b : ButtonsOf(kind)) b->PlayCounterPulse();
}

std::optional<glm::vec2> BoostersUI::ButtonScreenPoint(BoosterName kind) const {
  const auto buttons = ButtonsOf(kind);
  if (buttons.empty()) return std::nullopt;
  const RectTransform* rt = RectTransform::Of(buttons.front()->gameObject());
  if (!rt) return std::nullopt;
  return rt->screenCenter();
}

void BoostersUI::AddMedKitButton(IBoosterButton& button) {
  auto* b = dynamic_cast<BoosterBtnUI*>(&button);
  if (!b) return;
  for (const auto& m : _medKitBtns)
    if (m.get() == b) return;
  // Appended at the end, so the in-level button stays first: Refresh takes its offers from the
  // front button, and ButtonScreenPoint its position.
  _medKitBtns.emplace_back(b);
  b->SetOwner(this);
  Refresh(BoosterName::MedKit);
}

void BoostersUI::ShowTutorialFinger(bool show) {
  tutorialFinger_ = show;
  // Placed at once rather than on the next Update; asking for it while the hammer button is hidden
  // only records the wish.
  PlaceTutorialFinger();
}

}  // namespace kf
