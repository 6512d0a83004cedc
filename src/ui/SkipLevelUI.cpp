/*
 * Runs the failure panel: showing it decides how a med kit can be had, and each press ends in
 * continuing the stage, in running the attached close or skip handlers, or in nothing. ShowPanel
 * reads the kit count and the coins, then wires either the advertisement button or the coin button
 * to this panel. The three med-kit paths, an owned kit, coins and a rewarded advertisement, meet
 * in ContinueStage. Close and skip presses go through Run, which calls the handlers collected
 * since the panel last hid.
 */
#include "ui/SkipLevelUI.h"

#include "core/ILevelRun.h"
#include "economy/IBoosterButton.h"
#include "economy/IBoosterButtons.h"
#include "economy/IInventory.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/ui/Button.h"
#include "player/IHero.h"
#include "services/IAdPanel.h"

namespace kf {

KF_REGISTER_COMPONENT(SkipLevelUI);

SkipLevelUI* SkipLevelUI::Instance = nullptr;

namespace {
void SetActive(Button* b, bool active) {
  if (b) b->gameObject().SetActive(active);
}
}  // namespace

void SkipLevelUI::Describe(FieldVisitor& f) {
  f("panel", panel);
  f("ClosePanelButton", _closePanelButton);
  f("SkipLevelButton", _skipLevelButton);
  f("MedKitButton", _medKitButton);
}

// Read afresh on each call. A missing hero or inventory counts as 0, which sends ShowPanel down
// its purchase branch.
int SkipLevelUI::MedKits() const {
  IHero* hero = hero_.get();
  IInventory* inv = hero ? hero->Inventory() : nullptr;
  return inv ? inv->Count(BoosterName::MedKit) : 0;
}

bool SkipLevelUI::TakeMedKit() {
  IHero* hero = hero_.get();
  IInventory* inv = hero ? hero->Inventory() : nullptr;
  return inv && inv->TakeOne(BoosterName::MedKit);
}

void SkipLevelUI::Awake() {
  SingletonOverwrite(Instance, this);
  run_ = Services().Ref<ILevelRun>();
  hero_ = Services().Ref<IHero>();
  adPanel_ = Services().Ref<IAdPanel>();
  boosterButtons_ = Services().Ref<IBoosterButtons>();
  if (_closePanelButton) _closePanelButton->onClick.Add(this, &SkipLevelUI::OnCloseClicked);
  if (_skipLevelButton) _skipLevelButton->onClick.Add(this, &SkipLevelUI::OnSkipClicked);
  // Only the main button is bound for good here. The advertisement and coin buttons are bound in
  // ShowPanel, since which one applies depends on the coins held then.
  if (IBoosterButton* mk = _medKitButton.get(); mk && mk->MainButton())
    mk->MainButton()->onClick.Add(this, &SkipLevelUI::OnClick_MedKitBtn);
}

void SkipLevelUI::Start() {
  // The booster buttons keep this med-kit button's count and price with their own.
  if (IBoosterButtons* b = boosterButtons_.get())
    if (IBoosterButton* mk = _medKitButton.get()) b->AddMedKitButton(*mk);
}

void SkipLevelUI::OnDestroy() {
  if (_closePanelButton) _closePanelButton->onClick.RemoveReceiver(this);
  if (_skipLevelButton) _skipLevelButton->onClick.RemoveReceiver(this);
  if (IBoosterButton* mk = _medKitButton.get()) {
    mk->OnInited().RemoveReceiver(this);
    // Which of these buttons holds a handler depends on how the panel was last shown, so all three
    // are released.
    for (Button* b : {mk->MainButton(), mk->AdsButton(), mk->SoftButton()})
      if (b) b->onClick.RemoveReceiver(this);
  }
  SingletonClear(Instance, this);
}

bool SkipLevelUI::shown() const { return panel && panel->activeSelf(); }

void SkipLevelUI::Run(const std::vector<Handler>& actions) {
  // A snapshot: the first action (hiding the panel) clears the lists, and the
  // ones after it must still run for this press.
  const std::vector<Handler> snapshot = actions;
  for (const auto& a : snapshot)
    if (a) a();
}

void SkipLevelUI::OnCloseClicked() { Run(closeActions_); }
void SkipLevelUI::OnSkipClicked() { Run(skipActions_); }

void SkipLevelUI::ShowPanel() {
  IBoosterButton* mk = _medKitButton.get();
  PlayerProfile* profile = run_ ? run_->Profile() : nullptr;
  // Without a profile the balance counts as 0, so a kit with a price above 0 is offered for an
  // advertisement.
  const int coins = profile ? profile->SoftCoins() : 0;
  // Shown first, so a med-kit button that wakes now binds its own purchase actions
  // before the panel replaces them below (and not after, in the gap before its OnInited).
  if (mk) mk->ButtonObject().SetActive(true);
  if (panel) panel->SetActive(true);
  if (mk) {
    mk->ShowCount(MedKits());
    if (MedKits() == 0) {
      // At a price of 100, 99 coins bring up the advertisement button and 100 the coin button. The
      // purchase handler draws the same line, so exactly 100 is enough there too.
      if (coins < mk->Price()) {
        if (Button* ads = mk->AdsButton()) {
          // Clear drops the button's own purchase actions along with those of an earlier show, so
          // one press does one thing.
          ads->onClick.Clear();
          ads->onClick.Add(this, &SkipLevelUI::OnClick_GetMedKitForAdsBtn);
        }
        // Removing before adding keeps a single subscription when the panel is shown again before
        // the button has initialised.
        mk->OnInited().Remove(this, &SkipLevelUI::MedKitButtonOnInitedForAds);
        if (!mk->IsInited()) mk->OnInited().Add(this, &SkipLevelUI::MedKitButtonOnInitedForAds);
        SetActive(mk->AdsButton(), true);
        SetActive(mk->SoftButton(), false);
      } else {
        if (Button* soft = mk->SoftButton()) {
          soft->onClick.Clear();
          soft->onClick.Add(this, &SkipLevelUI::OnClick_GetMedKitForSoftBtn);
        }
        mk->OnInited().Remove(this, &SkipLevelUI::MedKitButtonOnInitedForSoft);
        if (!mk->IsInited()) mk->OnInited().Add(this, &SkipLevelUI::MedKitButtonOnInitedForSoft);
        SetActive(mk->SoftButton(), true);
        SetActive(mk->AdsButton(), false);
      }
    } else {
      SetActive(mk->SoftButton(), false);
      SetActive(mk->AdsButton(), false);
    }
    mk->ButtonObject().SetActive(true);
  }
  if (_closePanelButton) {
    // Added at every show because HidePanel empties the list. Handlers added after ShowPanel run
    // once the panel is already hidden.
    closeActions_.push_back([self = Ref<SkipLevelUI>(this)] {
      if (self) self->HidePanel();
    });
    _closePanelButton->gameObject().SetActive(true);
  }
  if (panel) panel->SetActive(true);
}

void SkipLevelUI::HidePanel() {
  if (panel) panel->SetActive(false);
  skipActions_.clear();
  closeActions_.clear();
  if (_closePanelButton) _closePanelButton->gameObject().SetActive(false);
}

// Repeats the binding from ShowPanel for a button that initialises later, replacing whatever it
// attached meanwhile, then unsubscribes so that it happens once.
void SkipLevelUI::MedKitButtonOnInitedForAds(IBoosterButton& button) {
  if (Button* ads = button.AdsButton()) {
    ads->onClick.Clear();
    ads->onClick.Add(this, &SkipLevelUI::OnClick_GetMedKitForAdsBtn);
  }
  button.OnInited().Remove(this, &SkipLevelUI::MedKitButtonOnInitedForAds);
}

void SkipLevelUI::MedKitButtonOnInitedForSoft(IBoosterButton& button) {
  if (Button* soft = button.SoftButton()) {
    soft->onClick.Clear();
    soft->onClick.Add(this, &SkipLevelUI::OnClick_GetMedKitForSoftBtn);
  }
  button.OnInited().Remove(this, &SkipLevelUI::MedKitButtonOnInitedForSoft);
}

void SkipLevelUI::ContinueStage() {
  if (ILevelRun* run = run_.get()) run->ContinueStage(false);
}

void SkipLevelUI::OnClick_MedKitBtn() {
  // Only a med kit actually taken from the inventory pays for the continue.
  if (!TakeMedKit()) {
    Log::Info("SkipLevelUI: no med kit in the inventory; the stage is not continued");
    return;
  }
  ContinueStage();
}

void SkipLevelUI::OnClick_GetMedKitForSoftBtn() {
  PlayerProfile* profile = run_ ? run_->Profile() : nullptr;
  if (!profile || !_medKitButton) return;
  const int price = _medKitButton->Price();
  // The balance is checked again at the press, as it may have changed since the panel was shown.
  // With 250 coins and a price of 100, 150 remain; the coins pay for the continue directly and no
  // kit enters the inventory.
  if (profile->SoftCoins() < price) return;
  profile->SetSoftCoins(profile->SoftCoins() - price);
  ContinueStage();
}

void SkipLevelUI::OnClick_GetMedKitForAdsBtn() {
  IAdPanel* ads = adPanel_.get();
  if (!ads) {
    Log::Info("SkipLevelUI: no advertisement panel; no med kit for an advertisement");
    return;
  }
  // The callbacks may run after this component is gone, so they hold a Ref and test it instead of
  // using a bare this.
  Ref<SkipLevelUI> self(this);
  ads->ShowRewarded(
      ContinuePlacement,
      [self] {
        if (self) self->GetMedKit_RewardAction();
      },
      [self] {
        if (self) self->GetMedKit_DismissAction();
      });
}

// The earned kit is spent at once on the continue and never reaches the inventory.
void SkipLevelUI::GetMedKit_RewardAction() {
  ContinueStage();
  if (IAdPanel* ads = adPanel_.get()) ads->HidePanel();
}

// A dismissed advertisement earns nothing: its panel closes and the stage is not continued.
void SkipLevelUI::GetMedKit_DismissAction() {
  if (IAdPanel* ads = adPanel_.get()) ads->HidePanel();
}

}  // namespace kf
