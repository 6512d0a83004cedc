/*
 * Ties one booster kind to its buttons, counter and radial fill. The button keeps only a weak
 * reference to the booster it shows and listens to that booster's events to switch between the
 * running and the idle look, while Update redraws the fill. The two purchase paths meet at the
 * inventory's AddNew: a rewarded advertisement only adds a booster, whereas soft coins add one,
 * show it here and use it at once.
 */
#include "economy/BoosterBtnUI.h"

#include "core/ILevelRun.h"
#include "economy/Booster.h"
#include "economy/BoostersUI.h"
#include "economy/IInventory.h"
#include "economy/PlayerProfile.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/IHero.h"
#include "services/IAdPanel.h"
#include "services/IAnalytics.h"

namespace kf {

KF_REGISTER_COMPONENT(BoosterBtnUI);

void BoosterBtnUI::Describe(FieldVisitor& f) {
  f("Button", Button);
  f("GetBoosterForAdsBtn", GetBoosterForAdsBtn);
  f("GetBoosterForSoftBtn", GetBoosterForSoftBtn);
  f("_getBoosterForSoftText", _getBoosterForSoftText);
  f("BoosterTypeName", BoosterTypeName);
  f("BoosterData", BoosterData);
  f("CounterText", CounterText);
  f("CounterPanel", CounterPanel);
  f("CounterAnim", CounterAnim);
  f("ProgressPanel", ProgressPanel);
  f("ProgressImage", ProgressImage);
  f("BoosterPrice", BoosterPrice);
}

std::optional<BoosterName> BoosterBtnUI::Kind() const {
  // Resolved once, and a failed lookup is remembered too, so changing BoosterTypeName after the
  // first call has no effect.
  if (!kindResolved_) {
    kind_ = Booster::TypeFromFullName(std::string(Booster::TypeNamespace) + BoosterTypeName);
    kindResolved_ = true;
  }
  return kind_;
}

void BoosterBtnUI::Awake() {
  // An unknown kind is only logged here; the button is still set up, and the purchase actions
  // check the kind again.
  if (!Kind()) Log::Error(Booster::UnknownTypeMessage, " (booster button \"", gameObject().name, "\": \"",
                         BoosterTypeName, "\")");
  ServiceLocator& services = Services();
  hero_ = services.Ref<IHero>();
  run_ = services.Ref<ILevelRun>();
  adPanel_ = services.Ref<IAdPanel>();
  analytics_ = services.Ref<IAnalytics>();
  if (GetBoosterForAdsBtn) GetBoosterForAdsBtn->onClick.Add(this, &BoosterBtnUI::OnClick_GetBoosterForAds);
  if (GetBoosterForSoftBtn) GetBoosterForSoftBtn->onClick.Add(this, &BoosterBtnUI::OnClick_GetBoosterForSoft);
  SetBoosterForSoftText(std::to_string(BoosterPrice));
  if (ProgressPanel) ProgressPanel->SetActive(false);
}

void BoosterBtnUI::Start() {
  // Set before the event, so a listener that asks IsInited gets true.
  inited_ = true;
  onInited_.Invoke(*this);
}

void BoosterBtnUI::Update() {
  auto b = booster_.lock();
  if (!b || !BoosterIsActive() || !ProgressImage) return;
  const float d = b->Duration();
  // The fill shows the time left: 2.5 s ticked of 10 gives 0.75. A zero duration gives an empty
  // fill instead of a division by zero.
  ProgressImage->SetFillAmount(d > 0 ? 1.0f - b->CurrentDuration() / d : 0.0f);
}

void BoosterBtnUI::OnDestroy() {
  // The booster and the buttons can outlive this component, so its handlers are removed from both.
  Unsubscribe();
  for (kf::Button* b : {GetBoosterForAdsBtn.get(), GetBoosterForSoftBtn.get()})
    if (b) b->onClick.RemoveReceiver(this);
}

void BoosterBtnUI::Unsubscribe() {
  // If the booster is already gone, its events went with it and there is nothing to remove.
  if (auto b = booster_.lock()) {
    b->OnActivated().RemoveReceiver(this);
    b->OnDeactivated().RemoveReceiver(this);
  }
}

bool BoosterBtnUI::BoosterIsActive() const {
  // A booster handed to a hero that refused it (dead) never runs: only a running one counts.
  auto b = booster_.lock();
  return b && b->IsTimed() && b->IsActivated() && b->IsWorking();
}

void BoosterBtnUI::SetBooster(const std::shared_ptr<IBooster>& booster) {
  // Detaches from the previous booster first, so its end cannot reset a button that now shows
  // another. Passing null just clears the button, and a booster that is not timed is stored
  // without any subscription.
  Unsubscribe();
  if (booster && booster->IsTimed()) {
    booster->OnActivated().Add(this, &BoosterBtnUI::OnShownActivated);
    booster->OnDeactivated().Add(this, &BoosterBtnUI::OnShownDeactivated);
  }
  booster_ = booster;
}

void BoosterBtnUI::OnShownActivated(IBooster&) {
  SetMainClickable(false);
  if (ProgressPanel) ProgressPanel->SetActive(true);
  if (ProgressImage) ProgressImage->SetFillAmount(1.0f);
  SetCounterPanelVisible(false);
}

void BoosterBtnUI::OnShownDeactivated(IBooster& booster) {
  // Detaches only when the booster that ended is the one shown; the idle look is restored in
  // either case.
  if (booster_.lock().get() == &booster) {
    booster.OnActivated().RemoveReceiver(this);
    booster.OnDeactivated().RemoveReceiver(this);
    booster_.reset();
  }
  SetMainClickable(true);
  if (ProgressPanel) ProgressPanel->SetActive(false);
  SetCounterPanelVisible(true);
}

void BoosterBtnUI::SetBoosterForSoftText(const std::string& text) {
  if (_getBoosterForSoftText) _getBoosterForSoftText->SetText(text);
}

void BoosterBtnUI::SetCounterText(int count) {
  if (CounterText) CounterText->SetText(std::to_string(count));
}

void BoosterBtnUI::SetCounterPanelVisible(bool visible) {
  if (CounterPanel) CounterPanel->SetActive(visible);
}

void BoosterBtnUI::ShowCount(int count) {
  SetCounterText(count);
  // A count of zero hides the counter.
  SetCounterPanelVisible(count > 0);
}

void BoosterBtnUI::SetMainClickable(bool clickable) {
  if (Button) Button->SetInteractable(clickable);
}

void BoosterBtnUI::PlayCounterPulse() {
  if (CounterAnim) CounterAnim->SetTrigger("Pulse");
}

// A button without an owner has no cool-down.
bool BoosterBtnUI::CooldownRunning() const { return owner_ && owner_->CooldownRunning(); }

IInventory* BoosterBtnUI::Inventory() const {
  IHero* hero = hero_.get();
  return hero ? hero->Inventory() : nullptr;
}

// Checks the kind before the data record, since the second test dereferences the kind. Each
// failure is logged with the button's name.
bool BoosterBtnUI::CanMakeBooster() const {
  if (!Kind()) {
    Log::Error(Booster::UnknownTypeMessage, " (booster button \"", gameObject().name, "\")");
    return false;
  }
  if (!BoosterData || BoosterData->BoosterName != *Kind()) {
    Log::Error("booster button \"", gameObject().name, "\" has no ", BoosterNameText(*Kind()), " data record");
    return false;
  }
  return true;
}

void BoosterBtnUI::OnClick_GetBoosterForAds() {
  // Clicks during the shared cool-down are ignored without a message.
  if (CooldownRunning()) return;
  if (!Kind()) {
    Log::Error(Booster::UnknownTypeMessage, " (booster button \"", gameObject().name, "\")");
    return;
  }
  IAdPanel* ads = adPanel_.get();
  if (!ads) return;
  std::string placement = AdsPlacementFormat;
  // Swaps the three characters "{0}" for the kind's text, so each kind gets its own placement
  // name.
  placement.replace(placement.find("{0}"), 3, BoosterNameText(*Kind()));
  // The advertisement may finish after this button is destroyed, so the callbacks hold a reference
  // they can test, not a bare pointer.
  Ref<BoosterBtnUI> self(this);
  ads->ShowRewarded(
      placement,
      [self] {
        if (self) self->GetBoosterForAds_RewardAction();
      },
      [self] {
        if (self) self->GetBoosterForAds_DismissAction();
      });
}

void BoosterBtnUI::GetBoosterForAds_RewardAction() {
  // The cool-down starts as soon as the reward arrives, before it is known whether a booster can
  // be added.
  if (owner_) owner_->StartCooldown();
  IInventory* inv = Inventory();
  if (CanMakeBooster() && inv) {
    // The purchase is reported only when the inventory returned a booster. The booster is not used
    // here; it waits there for the main button.
    if (auto booster = inv->AddNew(*Kind(), BoosterData.shared()))
      if (IAnalytics* a = analytics_.get())
        a->ReportPerksBuy(run_ ? run_->LevelNumber() : 0, run_ ? run_->StageIndex() : 0,
                          booster->Data()->BoosterName, PerkPurchase::RewardedAds);
  }
  // Runs whether or not a booster was added, so the panel is hidden either way.
  GetBoosterForAds_DismissAction();
}

void BoosterBtnUI::GetBoosterForAds_DismissAction() {
  if (IAdPanel* ads = adPanel_.get()) ads->HidePanel();
}

void BoosterBtnUI::OnClick_GetBoosterForSoft() {
  ILevelRun* run = run_.get();
  PlayerProfile* profile = run ? run->Profile() : nullptr;
  IHero* hero = hero_.get();
  IInventory* inv = Inventory();
  // Having exactly the price is enough: 100 coins buy a booster that costs 100.
  if (!profile || profile->SoftCoins() < BoosterPrice) return;
  // Nothing is paid for a booster that cannot be made.
  if (!hero || !inv || !CanMakeBooster()) return;
  profile->SetSoftCoins(profile->SoftCoins() - BoosterPrice);
  // run cannot be null here, because the profile tested above is only obtained through it.
  run->CountBoosterPurchase(*Kind());
  auto booster = inv->AddNew(*Kind(), BoosterData.shared());
  if (!booster) return;
  // Must come before UseBooster: the button has to be subscribed when activation is raised, or the
  // fill would not appear.
  SetBooster(booster);
  hero->UseBooster(*booster);
  if (IAnalytics* a = analytics_.get()) {
    // One click both buys and uses the booster, so both reports are sent.
    a->ReportPerksBuy(run->LevelNumber(), run->StageIndex(), *Kind(), PerkPurchase::Soft);
    a->ReportPerksUse(run->LevelNumber(), run->StageIndex(), *Kind());
  }
}

}  // namespace kf
