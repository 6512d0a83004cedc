/*
 * Runs a showing of iron chests from stage completion to the next stage. OpenFromStageComplete
 * advances the cycle number in Prefs and shows the panel, which draws the skin on offer and
 * shuffles the coin amounts. OpenChest then picks the reward for the current step, puts it into
 * the chest and spends a key, while OnChestOpened credits the coins or unlocks the skin. Step and
 * cycle counters persist; the plan, the coin position and the offered skin stay in memory, so the
 * panel must be shown before chests are opened.
 */
#include "economy/ChestOpenningUI.h"

#include <algorithm>
#include <utility>

#include "core/ILevelRun.h"
#include "core/ITimeControl.h"
#include "economy/Chest.h"
#include "economy/ChestItem.h"
#include "economy/IronChestUI.h"
#include "economy/PlayerProfile.h"
#include "localization/ITranslator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/scene/Scene.h"
#include "platform/services/RandomSource.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/IHero.h"
#include "services/IAdPanel.h"
#include "skins/INewSkinScreen.h"
#include "skins/ISkinCatalog.h"
#include "skins/ISkinRewardPanel.h"
#include "skins/ISkinService.h"
#include "skins/Skin.h"
#include "ui/ISkinShop.h"

namespace kf {

KF_REGISTER_COMPONENT(ChestOpenningUI);

ChestOpenningUI* ChestOpenningUI::Instance = nullptr;

// The reward plans are left out of the visited fields: PlanOfCycle builds a missing one in memory.
void ChestOpenningUI::Describe(FieldVisitor& f) {
  f("chooseBoxText", chooseBoxText);
  f("keysUI", keysUI);
  f("adsGetKeysButton", adsGetKeysButton);
  f("parent", parent);
  f("ironChestsUI", ironChestsUI);
  f("closePanelButton", closePanelButton);
  f("bestPrizeImage", bestPrizeImage);
  f("coinSprite", coinSprite);
  f("Coins", Coins);
}

// The default of -1 makes the first showing cycle 0, since OpenFromStageComplete adds one before
// it shows the panel.
int ChestOpenningUI::OpenNumber() { return Prefs::GetInt(OpenNumberKey, -1); }
void ChestOpenningUI::SetOpenNumber(int v) {
  Prefs::SetInt(OpenNumberKey, v);
  Prefs::Save();
}
int ChestOpenningUI::ChestNumber() { return Prefs::GetInt(ChestNumberKey, 0); }
void ChestOpenningUI::SetChestNumber(int v) {
  Prefs::SetInt(ChestNumberKey, v);
  Prefs::Save();
}

void ChestOpenningUI::Awake() {
  // A copy that loses to the first instance leaves here, with no services and no listeners bound.
  if (!SingletonKeepFirst(Instance, this)) return;
  ServiceLocator& services = Services();
  run_ = services.Ref<ILevelRun>();
  timeControl_ = services.Ref<ITimeControl>();
  catalogue_ = services.Ref<ISkinCatalog>();
  skinService_ = services.Ref<ISkinService>();
  rewardPanel_ = services.Ref<ISkinRewardPanel>();
  newSkin_ = services.Ref<INewSkinScreen>();
  adPanel_ = services.Ref<IAdPanel>();
  hero_ = services.Ref<IHero>();
  translator_ = services.Ref<ITranslator>();
  random_ = services.Ref<RandomSource>();
  skinShop_ = services.Ref<ISkinShop>();
  for (auto& view : ironChestsUI)
    if (IronChestUI* v = view.get()) v->SetScreen(this);
  if (adsGetKeysButton) adsGetKeysButton->onClick.Add(this, &ChestOpenningUI::OnClickAdsGetKeys);
  if (closePanelButton) closePanelButton->onClick.Add(this, &ChestOpenningUI::OnClickClose);
}

// The reward panel's listener captures a bare this, so it has to be removed before the screen
// goes; token 0 means none is registered.
void ChestOpenningUI::OnDestroy() {
  if (adsGetKeysButton) adsGetKeysButton->onClick.RemoveReceiver(this);
  if (closePanelButton) closePanelButton->onClick.RemoveReceiver(this);
  if (ISkinRewardPanel* p = rewardPanel_.get(); p && rewardHiddenToken_) p->OnPanelHidden().Remove(rewardHiddenToken_);
  rewardHiddenToken_ = 0;
  SingletonClear(Instance, this);
}

PlayerProfile* ChestOpenningUI::Profile() const {
  ILevelRun* run = run_.get();
  return run ? run->Profile() : nullptr;
}

bool ChestOpenningUI::Shown() const { return parent && parent->activeSelf(); }

// Both counters move before the panel shows, because the key offer reads the step and the first
// chest looks up its plan by the cycle number.
void ChestOpenningUI::OpenFromStageComplete() {
  SetChestNumber(0);
  SetOpenNumber(OpenNumber() + 1);
  SetActivePanelWithDelay(true, 0);
}

void ChestOpenningUI::SetActivePanelWithDelay(bool active, float delay) {
  // A later request replaces a pending one; otherwise an old delayed show could undo a newer
  // close.
  StopRoutine(delayRoutine_);
  if (delay <= 0) {
    SetActivePanel(active);
    return;
  }
  delayRoutine_ = StartRoutine(ActivateAfter(active, delay));
}

Routine ChestOpenningUI::ActivateAfter(bool active, float delay) {
  co_await WaitSeconds{delay};
  SetActivePanel(active);
}

// Without the skin service no skin counts as owned; without a random source the first candidate is
// taken. Null means the skin step will pay coins.
Skin* ChestOpenningUI::GetSkinReward() {
  ISkinCatalog* c = catalogue_.get();
  ISkinService* service = skinService_.get();
  if (!c) return nullptr;
  std::vector<Skin*> candidates;
  for (Skin* s : c->Skins())
    if (s && !s->ForInApps && !(service && service->IsSkinInProfile(*s))) candidates.push_back(s);
  if (candidates.empty()) return nullptr;
  RandomSource* random = random_.get();
  return candidates[random ? random->Range(static_cast<int>(candidates.size())) : 0];
}

void ChestOpenningUI::SetActivePanel(bool active) {
  if (!active) {
    // Closing leads on: to the new-skin screen when a skin is due, else the next stage.
    INewSkinScreen* skins = newSkin_.get();
    ILevelRun* run = run_.get();
    const int stage = run ? run->StageIndex() : 0;
    // In this branch the game stays paused, since only the other one lifts the pause before
    // loading the next stage. Without a run the stage counts as 0.
    if (skins && stage <= skins->LastOfferStage() && skins->IsNewSkin()) {
      skins->ShowWithDelayIfSkin(0);
    } else {
      if (run) run->SetPaused(false);
      if (ITimeControl* t = timeControl_.get()) t->UnpauseTimeControl();
      if (run) run->LoadNextStage(0);
    }
    if (parent) parent->SetActive(false);
    return;
  }
  // The coin order of this showing: every amount gets a random key and the list is sorted by it.
  std::vector<std::pair<float, int>> keyed;
  // For amounts 10, 20, 30 with keys 0.7, 0.1, 0.4 the order becomes 20, 30, 10. Without a random
  // source all keys are 0 and the stable sort keeps the authored order.
  RandomSource* random = random_.get();
  for (int c : Coins) keyed.emplace_back(random ? random->Range(0.0f, 1.0f) : 0.0f, c);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  shuffledCoins_.clear();
  for (auto& [key, c] : keyed) shuffledCoins_.push_back(c);

  // Drawn before the prize image is set, which shows it, and held for the whole showing so that
  // the picture and the skin chest agree.
  SkinReward = GetSkinReward();
  ChestWithCoinsOpenNumber = 0;
  if (Image* best = bestPrizeImage.get()) {
    best->sprite = SkinReward ? SkinReward->Sprite : coinSprite;
    best->preserveAspect = true;
  }
  if (ILevelRun* run = run_.get()) run->SetPaused(true);
  UpdateKeyOffer();
  for (auto& view : ironChestsUI)
    if (IronChestUI* v = view.get()) v->SetClosedState();
  if (parent) parent->SetActive(true);
}

// The key offer follows the key count every frame the screen shows: the count
// lives in Prefs behind a profile the level run owns, which may go before this
// screen does, so the screen holds no subscription to it.
void ChestOpenningUI::Update() {
  if (Shown()) UpdateKeyOffer();
}

void ChestOpenningUI::UpdateKeyOffer() {
  PlayerProfile* p = Profile();
  // A missing profile counts as no key, which leaves the close button available instead of
  // trapping the player.
  const bool hasKey = p && p->KeysCount() >= 1;
  if (chooseBoxText) chooseBoxText->SetActive(hasKey);
  if (keysUI) keysUI->SetActive(hasKey);
  if (closePanelButton) closePanelButton->gameObject().SetActive(!hasKey);
  // Eight chests opened: the ninth step is the last of the cycle, and no advertisement buys into the next.
  if (adsGetKeysButton) adsGetKeysButton->gameObject().SetActive(!hasKey && ChestNumber() != 8);
}

void ChestOpenningUI::OnClickAdsGetKeys() {
  IAdPanel* ads = adPanel_.get();
  if (!ads) return;
  // The advertisement may end after this screen is destroyed, so both callbacks hold a Ref and
  // check it instead of using this.
  Ref<ChestOpenningUI> self(this);
  ads->ShowRewarded(
      KeysPlacement,
      [self] {
        ChestOpenningUI* ui = self.get();
        if (!ui) return;
        if (PlayerProfile* p = ui->Profile()) p->SetKeysCount(PlayerProfile::MaxKeys);
        ui->UpdateKeyOffer();
        if (IAdPanel* a = ui->adPanel_.get()) a->HidePanel();
      },
      [self] {
        ChestOpenningUI* ui = self.get();
        if (!ui) return;
        if (IAdPanel* a = ui->adPanel_.get()) a->HidePanel();
      });
}

bool ChestOpenningUI::CanOpen() const {
  PlayerProfile* p = Profile();
  return p && p->KeysCount() >= 1;
}

const ChestOpenNumberRewards* ChestOpenningUI::CurrentPlan() const {
  const int cycle = OpenNumber();
  for (const auto& plan : ChestOpenNumberRewardsList)
    if (plan.ChestOpenNumber == cycle) return &plan;
  return nullptr;
}

// Returns a reference into the list, which the next push_back may invalidate, so callers use it at
// once and don't store it.
const ChestOpenNumberRewards& ChestOpenningUI::PlanOfCycle() {
  if (const ChestOpenNumberRewards* plan = CurrentPlan()) return *plan;
  ChestOpenNumberRewards plan;
  plan.ChestOpenNumber = OpenNumber();
  plan.RewardTypes.assign(CycleLength, ChestRewardType::Coins);
  // The best prize comes late: in the second third one time in five, else in the last third.
  RandomSource* random = random_.get();
  const float roll = random ? random->Range(0.0f, 1.0f) : 1.0f;
  // Steps count from 0: a roll of 0.15 places the skin at 3, 4 or 5, a roll of 0.6 at 6, 7 or 8.
  // Without a random source the roll is 1 and the skin lands at 6.
  const int at = roll <= 0.2f ? 3 + (random ? random->Range(3) : 0) : 6 + (random ? random->Range(3) : 0);
  plan.RewardTypes[static_cast<std::size_t>(at)] = ChestRewardType::Skin;
  ChestOpenNumberRewardsList.push_back(std::move(plan));
  return ChestOpenNumberRewardsList.back();
}

// Does not test for a key itself, so CanOpen has to be asked first.
void ChestOpenningUI::OpenChest(Chest& chest) {
  const ChestOpenNumberRewards& plan = PlanOfCycle();
  const int step = ChestNumber();
  if (step >= 0 && step < static_cast<int>(plan.RewardTypes.size())) {
    chest.RemoveItem();
    chest.item = Ref<ChestItem>();
    Scene* s = scene();
    GameObject* go = s ? s->CreateObject("ChestReward", &chest.transform()) : nullptr;
    if (go) {
      const bool skin = plan.RewardTypes[static_cast<std::size_t>(step)] == ChestRewardType::Skin;
      if (skin && SkinReward) {
        go->AddComponent<SkinChestItem>()->Skin = SkinReward;
      } else {
        auto* coins = go->AddComponent<CoinChestItem>();
        coins->Type = CoinType::Soft;
        if (skin) {
          // The fallback sum leaves the shuffled list untouched, so the remaining coin chests
          // still get their amounts.
          coins->Coins = NoSkinCoins;
        } else if (ChestWithCoinsOpenNumber < static_cast<int>(shuffledCoins_.size())) {
          // The index counts coin chests, not steps: with the skin at step 4, steps 0 to 3 take
          // amounts 0 to 3 and step 5 takes amount 4.
          coins->Coins = shuffledCoins_[static_cast<std::size_t>(ChestWithCoinsOpenNumber)];
          ++ChestWithCoinsOpenNumber;
        } else {
          Log::Error("chest screen: the Coins list has ", shuffledCoins_.size(),
                     " amounts, fewer than the coin chests opened; this chest gives none");
          coins->Coins = 0;
        }
      }
      chest.Put(go->GetComponent<ChestItem>());
      go->SetActive(false);
    }
  }
  // The reward has to be inside before the chest opens, and the key is spent only afterwards.
  chest.Open();
  if (PlayerProfile* p = Profile()) p->SetKeysCount(p->KeysCount() - 1);
  SetChestNumber(ChestNumber() + 1);
  UpdateKeyOffer();
}

void ChestOpenningUI::OnChestOpened(IronChestUI& view, ChestItem* item) {
  view.ShowOpened(item);
  // A null item fails both casts, so the chest is shown open and nothing is credited.
  if (auto* coins = dynamic_cast<CoinChestItem*>(item)) {
    if (PlayerProfile* p = Profile()) p->SetSoftCoins(p->SoftCoins() + coins->Coins);
  } else if (auto* skin = dynamic_cast<SkinChestItem*>(item); skin && skin->Skin) {
    Unlock(*skin->Skin);
  }
}

void ChestOpenningUI::Unlock(Skin& skin) {
  skin.Available = true;
  skin.Skipped = true;
  if (ISkinCatalog* c = catalogue_.get()) c->AddOrUpdateSkinData(skin);
  ISkinService* service = skinService_.get();
  if (service) service->AddSkinInProfile(skin);
  ISkinShop* shop = skinShop_.get();
  std::string header;
  if (auto* weapon = dynamic_cast<WeaponSkin*>(&skin)) {
    if (service) service->SetCurrentWeaponSkin(weapon);
    if (shop) shop->ApplyWeaponSkin(weapon);
    if (IHero* hero = hero_.get()) hero->ApplyWeaponSkin(weapon);
    if (shop) shop->SelectWeaponSkin(weapon);
    header = "NEW WEAPON UNLOCK";
  } else if (auto* hero = dynamic_cast<CharacterSkin*>(&skin)) {
    if (service) service->SetCurrentCharacterSkin(hero);
    if (shop) shop->ApplyCharacterSkin(hero);
    if (IHero* h = hero_.get()) h->ApplySkin(hero);
    if (shop) shop->SelectCharacterSkin(hero);
    header = "NEW HERO UNLOCK";
  }
  ISkinRewardPanel* panel = rewardPanel_.get();
  if (!panel) return;
  // Asked after the selection above, so the panel is dressed with the new skin plus the one of the
  // other kind already in use.
  if (service) {
    panel->ApplyHeroSkin(service->CurrentCharacterSkin());
    panel->ApplyWeaponSkin(service->CurrentWeaponSkin());
  }
  const std::string name = header == "NEW WEAPON UNLOCK" ? "SkinReward/Weapon" : "SkinReward/Hero";
  ITranslator* tr = translator_.get();
  panel->SetHeaderText(tr ? tr->GetTranslationText(nullptr, name, header) : header);
  // An earlier listener is dropped first, so a second unlock before the panel hides leaves one
  // registration.
  if (rewardHiddenToken_) panel->OnPanelHidden().Remove(rewardHiddenToken_);
  rewardHiddenToken_ = panel->OnPanelHidden().Add([this] {
    // Stop listening: the panel serves the shop and the new-skin screen too.
    if (ISkinRewardPanel* p = rewardPanel_.get()) p->OnPanelHidden().Remove(rewardHiddenToken_);
    rewardHiddenToken_ = 0;
  });
  panel->ShowPanel();
}

}  // namespace kf
