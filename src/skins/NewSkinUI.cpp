/*
 * Runs the skin offer between stages. ShowWithDelayIfSkin waits, pauses the run and calls
 * SetActive(true), which asks the catalogue for the next skin and shows either the growing bar or
 * the keep-or-lose view; the buttons lead to SetActive(false), which lets the run go on. The
 * methods share currentSkin, and IsNewSkin, SetActive and UpdatePanel each look it up afresh, so
 * code that needs the skin after closing must hold its own pointer. ArmProgressAnimation has to be
 * called before the screen is shown, or the bar jumps straight to its value.
 */
#include "skins/NewSkinUI.h"

#include <cmath>

#include "core/ILevelRun.h"
#include "core/ITimeControl.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/IHero.h"
#include "services/IAdPanel.h"
#include "services/IAnalytics.h"
#include "skins/ISkinCatalog.h"
#include "skins/ISkinRewardPanel.h"
#include "localization/ITranslator.h"
#include "skins/ISkinService.h"
#include "skins/Skin.h"

namespace kf {

KF_REGISTER_COMPONENT(NewSkinUI);

NewSkinUI* NewSkinUI::Instance = nullptr;

// The strings are the names the visitor receives, leading underscores included; renaming a member
// does not rename its key.
void NewSkinUI::Describe(FieldVisitor& f) {
  f("newSkinPanel", newSkinPanel);
  f("inProgressPanel", inProgressPanel);
  f("skinAvailablePanel", skinAvailablePanel);
  f("headersText", headersText);
  f("skinImages", skinImages);
  f("progressImages", progressImages);
  f("lockSkinImage", lockSkinImage);
  f("progressTexts", progressTexts);
  f("loseItButton", loseItButton);
  f("_continueButton", _continueButton);
  f("_getSkinBtn", _getSkinBtn);
}

void NewSkinUI::Awake() {
  // A second copy returns before it looks up a service or listens to a button, so only the kept
  // instance reacts to taps.
  if (!SingletonKeepFirst(Instance, this)) return;
  ServiceLocator& services = Services();
  run_ = services.Ref<ILevelRun>();
  timeControl_ = services.Ref<ITimeControl>();
  catalogue_ = services.Ref<ISkinCatalog>();
  skinService_ = services.Ref<ISkinService>();
  adPanel_ = services.Ref<IAdPanel>();
  analytics_ = services.Ref<IAnalytics>();
  hero_ = services.Ref<IHero>();
  rewardPanel_ = services.Ref<ISkinRewardPanel>();
  translator_ = services.Ref<ITranslator>();
  if (loseItButton) loseItButton->onClick.Add(this, &NewSkinUI::OnLoseIt);
  if (_continueButton) _continueButton->onClick.Add(this, &NewSkinUI::OnContinue);
  if (_getSkinBtn) _getSkinBtn->onClick.Add(this, &NewSkinUI::OnKeepIt);
}

void NewSkinUI::OnDestroy() {
  if (loseItButton) loseItButton->onClick.RemoveReceiver(this);
  if (_continueButton) _continueButton->onClick.RemoveReceiver(this);
  if (_getSkinBtn) _getSkinBtn->onClick.RemoveReceiver(this);
  // The listener added in ShowOnRewardPanel captures a bare this, so it must be gone before this
  // object is. A token of 0 means nothing is registered.
  if (ISkinRewardPanel* p = rewardPanel_.get(); p && rewardHiddenToken_) p->OnPanelHidden().Remove(rewardHiddenToken_);
  rewardHiddenToken_ = 0;
  SingletonClear(Instance, this);
}

// Without a run the lookups still get usable numbers: level 1 here, stage 0 in StageNumber.
int NewSkinUI::Level() const {
  ILevelRun* run = run_.get();
  return run ? run->LevelNumber() : 1;
}

int NewSkinUI::StageNumber() const {
  ILevelRun* run = run_.get();
  return run ? run->StageIndex() : 0;
}

// Without a catalogue the answer is -1, which lies below stage 0, so no stage counts as within the
// offers.
int NewSkinUI::LastOfferStage() const {
  ISkinCatalog* c = catalogue_.get();
  return c ? c->SkinStage2() : -1;
}

bool NewSkinUI::Shown() const { return newSkinPanel && newSkinPanel->activeSelf(); }

void NewSkinUI::ArmProgressAnimation() {
  ProgressAnimationShown = false;
  NeedProgressAnimation = true;
}

// Not a pure query: it replaces currentSkin, with null when nothing is left to offer. The offer's
// stage is not needed here and is dropped.
bool NewSkinUI::IsNewSkin() {
  ISkinCatalog* c = catalogue_.get();
  int skinStage = 0;
  currentSkin = c ? c->GetNextSkinForOpen(Level(), StageNumber(), skinStage) : nullptr;
  return currentSkin != nullptr;
}

void NewSkinUI::ShowWithDelayIfSkin(float delay) {
  if (!IsNewSkin()) return;
  // A second call during the wait starts the delay anew instead of opening the screen twice.
  StopRoutine(showRoutine_);
  showRoutine_ = StartRoutine(ShowAfter(delay));
}

Routine NewSkinUI::ShowAfter(float delay) {
  co_await WaitRealtime{delay};
  // The pause comes before SetActive, because SetActive unpauses when it finds nothing to show;
  // the other way round the game would stay paused with no screen.
  if (ILevelRun* run = run_.get()) run->SetPaused(true);
  SetActive(true);
}

void NewSkinUI::Unpause() {
  if (ILevelRun* run = run_.get()) run->SetPaused(false);
  if (ITimeControl* t = timeControl_.get()) t->UnpauseTimeControl();
}

void NewSkinUI::SetActive(bool active) {
  const int stage = StageNumber();
  ISkinCatalog* c = catalogue_.get();
  if (c && stage > c->SkinStage2()) {
    Unpause();
    return;
  }
  int skinStage = 0;
  currentSkin = c ? c->GetNextSkinForOpen(Level(), stage, skinStage) : nullptr;
  // A showing screen implies a catalogue, since currentSkin is null without one; that is why the
  // branch below uses c untested.
  const bool show = active && currentSkin && !currentSkin->Skipped;
  if (!show) {
    // Closing, or asked to show with nothing left to offer: the game goes on
    // either way (a screen that cannot show must not leave the game paused).
    StopRoutine(loseItRoutine_);
    // The pending lose-it button is cancelled above, so it cannot appear after the screen has
    // closed.
    Unpause();
    if (ILevelRun* run = run_.get()) run->LoadNextStage(0);
  } else {
    const int prev = c->GetPrevSkinStage(Level(), stage);
    UpdatePanel();
    const int span = skinStage - prev;
    // The share of the way from the previous offer to this one. With the previous offer at stage 2
    // and the next at 6, stage 3 gives 1 / 4 = 0.25 and shows the bar; stage 6 gives 1 and shows
    // the keep-or-lose view. A span of zero or less counts as full, which also avoids the
    // division.
    const float k = span > 0 ? static_cast<float>(stage - prev) / static_cast<float>(span) : 1.0f;
    if (k >= 1.0f) {
      ShowAvailableView();
    } else {
      if (inProgressPanel) inProgressPanel->SetActive(true);
      if (skinAvailablePanel) skinAvailablePanel->SetActive(false);
    }
  }
  if (newSkinPanel) newSkinPanel->SetActive(show);
}

// Fills the screen for the current stage without opening it: looks the skin up again, restarts the
// bar and sets the headers and pictures. With no catalogue, no skin or a stage past the last offer
// it leaves everything as it was.
void NewSkinUI::UpdatePanel() {
  const int stage = StageNumber();
  ISkinCatalog* c = catalogue_.get();
  if (!c || stage > c->SkinStage2()) return;
  int skinStage = 0;
  currentSkin = c->GetNextSkinForOpen(Level(), stage, skinStage);
  if (!currentSkin) return;
  const int prev = c->GetPrevSkinStage(Level(), stage);
  const int span = skinStage - prev;
  const float target = span > 0 ? static_cast<float>(stage - prev) / static_cast<float>(span) : 1.0f;
  // One stage's share of the bar, so the animation starts where the last stage ended: with offers
  // at 2 and 6, stage 4 runs from 0.25 to 0.5.
  const float step = span > 0 ? 1.0f / static_cast<float>(span) : 1.0f;
  // Two animations running together would both write the same texts and images.
  StopRoutine(progressRoutine_);
  progressRoutine_ = StartRoutine(ProgressAnimation(target - step, target, ProgressAnimationTime));
  const bool weapon = currentSkin->IsWeapon();
  ITranslator* tr = translator_.get();
  for (auto& t : headersText) {
    if (!t) continue;
    // The translator also gets the English words as its last argument; without a translator they
    // are set directly.
    if (tr) tr->ShowPhrase(*t, weapon ? "NewSkin/Weapon" : "NewSkin/Hero", weapon ? "NEW WEAPON" : "NEW HERO");
    else t->SetText(weapon ? "NEW WEAPON" : "NEW HERO");
  }
  for (auto& image : skinImages)
    if (image) image->sprite = currentSkin->Sprite;
  if (lockSkinImage) lockSkinImage->sprite = currentSkin->Sprite;
}

// Puts one value on every display at once. The skin pictures fill as the lock picture empties: at
// 0.25 the text reads 25%, the skins are filled to 0.25 and the lock to 0.75.
void NewSkinUI::ShowProgress(float p) {
  progress_ = p;
  // Halves go to the even neighbour (the default rounding mode): 12.5 % shows 12 %.
  const std::string text = std::to_string(static_cast<int>(std::nearbyint(p * 100.0f))) + "%";
  for (auto& t : progressTexts)
    if (t) t->SetText(text);
  for (auto& image : progressImages)
    if (image) image->SetFillAmount(p);
  for (auto& image : skinImages)
    if (image) image->SetFillAmount(p);
  if (lockSkinImage) lockSkinImage->SetFillAmount(1.0f - p);
}

Routine NewSkinUI::ProgressAnimation(float start, float target, float time) {
  ITimeControl* t = timeControl_.get();
  // Jumps straight to the target unless an animation is armed, not yet shown and has some way to
  // go. The test on time also keeps the division in the loop from dividing by zero.
  if (!NeedProgressAnimation || ProgressAnimationShown || !(start < target) || time <= 0) {
    if (t) t->UnpauseTimeControl();
    ShowProgress(target);
    co_return;
  }
  if (t) {
    t->PauseTimeControl();
    t->ApplyTimeScale(1.0f);
  }
  // Counts the time down and interpolates: from 0.25 to 0.5 over 0.5 s, after 0.1 s the bar stands
  // at 0.25 + 0.25 * 0.2 = 0.3. The loop ends before showing the full value, so the target is set
  // exactly after it.
  for (float remaining = time; remaining > 0;) {
    ShowProgress(start + (target - start) * (1.0f - remaining / time));
    remaining -= Time::deltaTime();
    co_await NextFrame{};
  }
  // Set only once the loop has finished, so an animation stopped halfway is still armed and plays
  // at the next UpdatePanel.
  ProgressAnimationShown = true;
  NeedProgressAnimation = false;
  // Looked up again because frames have passed since t was read.
  if (ITimeControl* tc = timeControl_.get()) tc->UnpauseTimeControl();
  ShowProgress(target);
}

void NewSkinUI::ShowAvailableView() {
  if (inProgressPanel) inProgressPanel->SetActive(false);
  if (skinAvailablePanel) skinAvailablePanel->SetActive(true);
  // Declining is offered only after a moment, so a hurried tap does not throw the skin away.
  if (loseItButton) loseItButton->gameObject().SetActive(false);
  // Showing the view again restarts the delay, so an earlier timer cannot bring the button up too
  // soon.
  StopRoutine(loseItRoutine_);
  loseItRoutine_ = StartRoutine(ShowLoseItLater());
}

Routine NewSkinUI::ShowLoseItLater() {
  co_await WaitRealtime{LoseItButtonDelay};
  if (loseItButton) loseItButton->gameObject().SetActive(true);
}

// The order matters: the skin is stored as skipped first, then NewCycleReset may clear that mark
// again if this was the last locked skin, and closing comes last because it replaces currentSkin.
void NewSkinUI::OnLoseIt() {
  ISkinCatalog* c = catalogue_.get();
  if (!currentSkin || !c) return;
  currentSkin->Skipped = true;
  c->AddOrUpdateSkinData(*currentSkin);
  NewCycleReset(false);
  SetActive(false);
}

void NewSkinUI::OnKeepIt() {
  IAdPanel* ads = adPanel_.get();
  if (!currentSkin || !ads) return;
  // The advertisement answers later (from the mediation's callback): the screen may be gone by then.
  Ref<NewSkinUI> self(this);
  ads->ShowRewarded(
      KeepPlacement,
      [self] {
        if (NewSkinUI* ui = self.get()) ui->KeepItReward();
      },
      [self] {
        // This answer changes neither Available nor Skipped, so the skin stays on offer.
        NewSkinUI* ui = self.get();
        if (!ui) return;
        if (IAdPanel* a = ui->adPanel_.get()) a->HidePanel();
        ui->SetActive(false);
      });
}

void NewSkinUI::KeepItReward() {
  // Held locally because SetActive(false) below looks up the next offer and overwrites
  // currentSkin.
  Skin* skin = currentSkin;
  ISkinCatalog* c = catalogue_.get();
  if (!skin || !c) return;
  // Must run before Available is set: the reset passes over unlocked skins and would no longer
  // find this one at the end of the sequence.
  NewCycleReset(true);
  skin->Available = true;
  c->AddOrUpdateSkinData(*skin);
  ISkinService* service = skinService_.get();
  if (service) service->AddSkinInProfile(*skin);
  if (IAnalytics* a = analytics_.get()) {
    // Filled in before closing loads the next stage, so it carries the stage of the offer. The
    // kind that was not won is reported as 0.
    SkinRewardReport r;
    r.level = Level();
    r.stage = StageNumber();
    r.heroSkin = skin->IsWeapon() ? 0 : skin->Id;
    r.weaponSkin = skin->IsWeapon() ? skin->Id : 0;
    a->ReportSkinReward(r);
  }
  // The selection has to be stored before ShowOnRewardPanel, which dresses its hero from the
  // service's current skins.
  if (auto* weapon = dynamic_cast<WeaponSkin*>(skin)) {
    if (IHero* hero = hero_.get()) hero->ApplyWeaponSkin(weapon);
    if (service) service->SetCurrentWeaponSkin(weapon);
  } else if (auto* hero = dynamic_cast<CharacterSkin*>(skin)) {
    if (IHero* h = hero_.get()) h->ApplySkin(hero);
    if (service) service->SetCurrentCharacterSkin(hero);
  }
  if (IAdPanel* ads = adPanel_.get()) ads->HidePanel();
  const bool weapon = skin->IsWeapon();
  const char* english = weapon ? "NEW WEAPON UNLOCK" : "NEW HERO UNLOCK";
  ITranslator* tr = translator_.get();
  const std::string header = tr ? tr->GetTranslationText(nullptr, weapon ? "SkinReward/Weapon" : "SkinReward/Hero", english)
                                : english;
  SetActive(false);
  ShowOnRewardPanel(header);
}

void NewSkinUI::ShowOnRewardPanel(const std::string& header) {
  ISkinRewardPanel* panel = rewardPanel_.get();
  if (!panel) return;
  // Both selected skins are applied, so a won weapon is shown in the hands of the hero skin now
  // worn.
  if (ISkinService* service = skinService_.get()) {
    panel->ApplyHeroSkin(service->CurrentCharacterSkin());
    panel->ApplyWeaponSkin(service->CurrentWeaponSkin());
  }
  panel->SetHeaderText(header);
  // Drops a listener left from an earlier showing, so at most one is registered.
  if (rewardHiddenToken_) panel->OnPanelHidden().Remove(rewardHiddenToken_);
  rewardHiddenToken_ = panel->OnPanelHidden().Add([this] {
    // Stop listening: the panel serves the shop and the chest screen too.
    if (ISkinRewardPanel* p = rewardPanel_.get()) p->OnPanelHidden().Remove(rewardHiddenToken_);
    rewardHiddenToken_ = 0;
  });
  panel->ShowPanel();
}

// Acts only when currentSkin is the last locked row. With A skipped and B the last one locked,
// declining B clears the mark on both, so B may be offered again too; taking B clears only A, as B
// is about to be unlocked.
void NewSkinUI::NewCycleReset(bool taken) {
  ISkinCatalog* c = catalogue_.get();
  if (!c || !currentSkin) return;
  // The offer has reached the last skin of the sequence not yet unlocked: the skipped ones come round again.
  const Skin* last = nullptr;
  bool listed = false;
  for (const SkinOpenInfo& row : c->SkinsOpenInfo()) {
    if (row.Skin->Available) continue;
    last = row.Skin.get();
    listed |= last == currentSkin;
  }
  if (!listed || last != currentSkin) return;
  for (const SkinOpenInfo& row : c->SkinsOpenInfo()) {
    Skin* s = row.Skin.get();
    if (s->Available || !s->Skipped) continue;
    if (taken && s == currentSkin) continue;
    s->Skipped = false;
    c->AddOrUpdateSkinData(*s);
  }
}

}  // namespace kf
