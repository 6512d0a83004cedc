#include "ui/SkipLevelUI.h"

#include "core/ILevelRun.h"
#include "economy/IInventory.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/ui/Button.h"
#include "player/IHero.h"
#include "services/IAdPanel.h"
#include "ui/FailureMedKitButton.h"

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
  if (_closePanelButton) _closePanelButton->onClick.Add(this, &SkipLevelUI::OnCloseClicked);
  if (_skipLevelButton) _skipLevelButton->onClick.Add(this, &SkipLevelUI::OnSkipClicked);
  if (_medKitButton && _medKitButton->Button) _medKitButton->Button->onClick.Add(this, &SkipLevelUI::OnClick_MedKitBtn);
}

void SkipLevelUI::OnDestroy() {
  if (_closePanelButton) _closePanelButton->onClick.RemoveReceiver(this);
  if (_skipLevelButton) _skipLevelButton->onClick.RemoveReceiver(this);
  if (_medKitButton) {
    _medKitButton->OnInited.RemoveReceiver(this);
    for (Button* b : {_medKitButton->Button.get(), _medKitButton->GetBoosterForAdsBtn.get(),
                      _medKitButton->GetBoosterForSoftBtn.get()})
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
  FailureMedKitButton* mk = _medKitButton.get();
  PlayerProfile* profile = run_ ? run_->Profile() : nullptr;
  const int coins = profile ? profile->SoftCoins() : 0;
  if (mk) {
    mk->SetCount(MedKits());
    if (MedKits() == 0) {
      if (coins < mk->BoosterPrice) {
        if (mk->GetBoosterForAdsBtn) {
          mk->GetBoosterForAdsBtn->onClick.Clear();
          mk->GetBoosterForAdsBtn->onClick.Add(this, &SkipLevelUI::OnClick_GetMedKitForAdsBtn);
        }
        mk->OnInited.Remove(this, &SkipLevelUI::MedKitButtonOnInitedForAds);
        if (!mk->inited()) mk->OnInited.Add(this, &SkipLevelUI::MedKitButtonOnInitedForAds);
        SetActive(mk->GetBoosterForAdsBtn.get(), true);
        SetActive(mk->GetBoosterForSoftBtn.get(), false);
      } else {
        if (mk->GetBoosterForSoftBtn) {
          mk->GetBoosterForSoftBtn->onClick.Clear();
          mk->GetBoosterForSoftBtn->onClick.Add(this, &SkipLevelUI::OnClick_GetMedKitForSoftBtn);
        }
        mk->OnInited.Remove(this, &SkipLevelUI::MedKitButtonOnInitedForSoft);
        if (!mk->inited()) mk->OnInited.Add(this, &SkipLevelUI::MedKitButtonOnInitedForSoft);
        SetActive(mk->GetBoosterForSoftBtn.get(), true);
        SetActive(mk->GetBoosterForAdsBtn.get(), false);
      }
    } else {
      SetActive(mk->GetBoosterForSoftBtn.get(), false);
      SetActive(mk->GetBoosterForAdsBtn.get(), false);
    }
    mk->gameObject().SetActive(true);
  }
  if (_closePanelButton) {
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

void SkipLevelUI::MedKitButtonOnInitedForAds(FailureMedKitButton& button) {
  if (button.GetBoosterForAdsBtn) {
    button.GetBoosterForAdsBtn->onClick.Clear();
    button.GetBoosterForAdsBtn->onClick.Add(this, &SkipLevelUI::OnClick_GetMedKitForAdsBtn);
  }
  button.OnInited.Remove(this, &SkipLevelUI::MedKitButtonOnInitedForAds);
}

void SkipLevelUI::MedKitButtonOnInitedForSoft(FailureMedKitButton& button) {
  if (button.GetBoosterForSoftBtn) {
    button.GetBoosterForSoftBtn->onClick.Clear();
    button.GetBoosterForSoftBtn->onClick.Add(this, &SkipLevelUI::OnClick_GetMedKitForSoftBtn);
  }
  button.OnInited.Remove(this, &SkipLevelUI::MedKitButtonOnInitedForSoft);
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
  const int price = _medKitButton->BoosterPrice;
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

void SkipLevelUI::GetMedKit_RewardAction() {
  ContinueStage();
  if (IAdPanel* ads = adPanel_.get()) ads->HidePanel();
}

void SkipLevelUI::GetMedKit_DismissAction() {
  if (IAdPanel* ads = adPanel_.get()) ads->HidePanel();
}

}  // namespace kf
