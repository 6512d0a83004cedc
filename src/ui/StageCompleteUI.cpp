/*
 * Takes the player from a finished stage to whatever comes next, in routines that share the two
 * reward fields. Open sets _killsReward and _finishReward, a rewarded advertisement multiplies
 * them, and OnClick_CloseBtn fixes them by raising _isRewardTransferring and writing their sum to
 * Prefs. TransferAndLeadOn then waits for the coin animations, credits the sum from that record
 * rather than from a label, hides the screen and calls LeadOn. Awake credits a leftover record
 * through the same function.
 */
#include "ui/StageCompleteUI.h"

#include <array>
#include <cmath>
#include <string>

#include "core/ILevelRun.h"
#include "economy/PlayerProfile.h"
#include "localization/ITranslator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/IHero.h"
#include "services/IAdPanel.h"
#include "skins/INewSkinScreen.h"
#include "economy/IChestScreen.h"
#include "ui/IHud.h"
#include "ui/MoneyTransfer.h"
#include "ui/RouletteUI.h"

namespace kf {

KF_REGISTER_COMPONENT(StageCompleteUI);

StageCompleteUI* StageCompleteUI::Instance = nullptr;

namespace {
std::string Plus(int v) { return "+" + std::to_string(v); }
// Works in double, so b - a cannot overflow an int: Lerp(50, 150, 0.25) gives 75.
int Lerp(int a, int b, float k) {
  // Halves go to the even neighbour (the default rounding mode).
  return static_cast<int>(std::nearbyint(static_cast<double>(a) + (static_cast<double>(b) - a) * k));
}
void SetActive(Button* b, bool on) {
  if (b) b->gameObject().SetActive(on);
}
}  // namespace

void StageCompleteUI::Describe(FieldVisitor& f) {
  f("_stageCompletePanel", _stageCompletePanel);
  f("_finalStageDelay", _finalStageDelay);
  f("_roulette", _roulette);
  f("_claimButton", _claimButton);
  f("_claimBtnText", _claimBtnText);
  f("_closeBtn", _closeBtn);
  f("_stageCompleteText", _stageCompleteText);
  f("_moneyForEnemiesTransfer", _moneyForEnemiesTransfer);
  f("_moneyForFinishTransfer", _moneyForFinishTransfer);
  f("_killedEnemiesCountText", _killedEnemiesCountText);
  f("_killsRewardText", _killsRewardText);
  f("_finishRewardText", _finishRewardText);
  f("_gameConfig", _gameConfig);
  f("_continueBtnShowDelay", _continueBtnShowDelay);
  f("_continuePanel", _continuePanel);
  f("_audioSource", _audioSource);
  f("_coinRewardSound", _coinRewardSound);
  f("_coinsUi", _coinsUi);
  f("_coinsText", _coinsText);
}

// An assigned asset wins, then the default asset, then a plainly constructed GameConfig. The
// statics load the default asset at most once, and a failed load is remembered as well.
const GameConfig& StageCompleteUI::Config() const {
  static const GameConfig defaults;
  if (_gameConfig) return *_gameConfig;
  static const std::shared_ptr<GameConfig> authored = GameConfig::Default();
  return authored ? *authored : defaults;
}

// The reward labels are written by Plus, so the sign has to go before parsing: "+150" is read as
// 150.
int StageCompleteUI::SenderMoneyTextParser(const std::string& s) {
  std::string digits;
  for (char c : s)
    if (c != '+') digits += c;
  return MoneyTransfer::ParseInt(digits);
}

int StageCompleteUI::ReceiverMoneyTextParser(const std::string& s) { return MoneyTransfer::ParseInt(s); }

// With 1000 coins and a record of 150 the profile ends at 1150 and 150 is returned; a second call
// finds no key and returns 0.
int StageCompleteUI::CreditPendingReward(PlayerProfile* into) {
  const int pending = Prefs::GetInt(PendingRewardKey, 0);
  // The key decides, not the value: a recorded 0 still goes on to be deleted below.
  if (!Prefs::HasKey(PendingRewardKey)) return 0;
  int credited = 0;
  {
    PrefsBatch batch;
    if (pending > 0) {
      // The run's profile when there is one, so the coin counters hear of it.
      PlayerProfile local;
      PlayerProfile& profile = into ? *into : local;
      profile.SetSoftCoins(profile.SoftCoins() + pending);
      credited = pending;
    } else if (pending < 0) {
      Log::Error("StageCompleteUI: a negative pending stage reward (", pending, ") is dropped");
    }
    // Deleted for a negative amount too, so the same bad record is not reported again at the next
    // start.
    Prefs::DeleteKey(PendingRewardKey);
  }
  return credited;
}

// The set-up common to both transfers. The sender handler is left to Awake, because the two
// transfers write to different sender labels.
void StageCompleteUI::WireTransfer(MoneyTransfer& t) {
  t.RemoveDefaultHandlers();
  t.SenderMoneyTextParser = &StageCompleteUI::SenderMoneyTextParser;
  t.ReceiverMoneyTextParser = &StageCompleteUI::ReceiverMoneyTextParser;
  t.OnReceiverMoneyChanged.Add(this, &StageCompleteUI::OnReceiverChanged);
}

void StageCompleteUI::OnKillsSenderChanged(int money) {
  if (MoneyTransfer* t = _moneyForEnemiesTransfer.get())
    if (Text* s = t->SenderMoneyText()) s->SetText(Plus(money));
}
void StageCompleteUI::OnFinishSenderChanged(int money) {
  if (MoneyTransfer* t = _moneyForFinishTransfer.get())
    if (Text* s = t->SenderMoneyText()) s->SetText(Plus(money));
}
void StageCompleteUI::OnReceiverChanged(int money) {
  // Both transfers share the coin counter; each move writes the sum it read back.
  for (MoneyTransfer* t : {_moneyForEnemiesTransfer.get(), _moneyForFinishTransfer.get()})
    if (t)
      if (Text* r = t->ReceiverMoneyText()) r->SetText(std::to_string(money));
}

void StageCompleteUI::Awake() {
  SingletonOverwrite(Instance, this);
  run_ = Services().Ref<ILevelRun>();
  hero_ = Services().Ref<IHero>();
  adPanel_ = Services().Ref<IAdPanel>();
  newSkin_ = Services().Ref<INewSkinScreen>();
  chests_ = Services().Ref<IChestScreen>();
  hud_ = Services().Ref<IHud>();
  translator_ = Services().Ref<ITranslator>();
  if (_claimButton) _claimButton->onClick.Add(this, &StageCompleteUI::OnClick_Claim);
  if (_closeBtn) _closeBtn->onClick.Add(this, &StageCompleteUI::OnClick_CloseBtn);
  if (MoneyTransfer* t = _moneyForEnemiesTransfer.get()) {
    WireTransfer(*t);
    t->OnSenderMoneyChanged.Add(this, &StageCompleteUI::OnKillsSenderChanged);
  }
  if (MoneyTransfer* t = _moneyForFinishTransfer.get()) {
    WireTransfer(*t);
    t->OnSenderMoneyChanged.Add(this, &StageCompleteUI::OnFinishSenderChanged);
    // Only the finish transfer triggers the sound, although both animations are started together.
    t->OnTransferAnim.Add(this, &StageCompleteUI::PlayCoinRewardSound);
  }
  // Must come before this screen can take a new continue tap, since that tap overwrites the key
  // and an older uncredited amount would be lost. With no profile passed, CreditPendingReward uses
  // one of its own.
  if (const int credited = CreditPendingReward(nullptr))
    Log::Info("StageCompleteUI: credited ", credited, " coins of a stage reward a restart had interrupted");
}

// The buttons and transfers hold this object as a receiver, so what Awake subscribed is taken back
// here; otherwise they could call into a destroyed screen.
void StageCompleteUI::OnDestroy() {
  if (_claimButton) _claimButton->onClick.RemoveReceiver(this);
  if (_closeBtn) _closeBtn->onClick.RemoveReceiver(this);
  for (MoneyTransfer* t : {_moneyForEnemiesTransfer.get(), _moneyForFinishTransfer.get()})
    if (t) {
      t->OnSenderMoneyChanged.RemoveReceiver(this);
      t->OnReceiverMoneyChanged.RemoveReceiver(this);
      t->OnTransferAnim.RemoveReceiver(this);
    }
  SingletonClear(Instance, this);
}

bool StageCompleteUI::shown() const { return _stageCompletePanel && _stageCompletePanel->activeSelf(); }

void StageCompleteUI::SetClaimBtnText(const std::string& s) {
  if (_claimBtnText) _claimBtnText->SetText(s);
}
void StageCompleteUI::SetStageCompleteText(const std::string& s) {
  if (_stageCompleteText) _stageCompleteText->SetText(s);
}
void StageCompleteUI::SetKilledEnemiesCountText(const std::string& s) {
  if (_killedEnemiesCountText) _killedEnemiesCountText->SetText(s);
}
void StageCompleteUI::SetKillsRewardText(const std::string& s) {
  if (_killsRewardText) _killsRewardText->SetText(s);
}
void StageCompleteUI::SetFinishRewardText(const std::string& s) {
  if (_finishRewardText) _finishRewardText->SetText(s);
}

void StageCompleteUI::PlayCoinRewardSound() {
  if (AudioSource* a = _audioSource.get(); a && !_coinRewardSound.empty()) a->PlayOneShot(_coinRewardSound);
}

void StageCompleteUI::FinalStage() {
  // A second call during the delay starts the wait again instead of opening the screen twice.
  StopRoutine(openRoutine_);
  openRoutine_ = StartRoutine(Open(_finalStageDelay));
}

// Stops the routines as well as hiding the panels, because a pending Open or continue timer would
// show them again afterwards. TransferAndLeadOn calls this from its own routine, which has no
// stored handle and so runs on.
void StageCompleteUI::HideFinalStage() {
  StopRoutine(openRoutine_);
  StopRoutine(continueTimer_);
  StopRoutine(countUp_);
  if (_continuePanel) _continuePanel->SetActive(false);
  if (_stageCompletePanel) _stageCompletePanel->SetActive(false);
  if (_coinsUi) _coinsUi->SetActive(false);
  if (RouletteUI* r = _roulette.get()) r->StopRoulette();
}

Routine StageCompleteUI::Open(float delay) {
  // Everything below is read after the delay, so the coins, kills and stage number are those of
  // the moment the screen appears.
  co_await WaitRealtime{delay};
  ILevelRun* run = run_.get();
  PlayerProfile* profile = run ? run->Profile() : nullptr;
  if (_coinsUi) _coinsUi->SetActive(true);
  if (_coinsText) _coinsText->SetText(std::to_string(profile ? profile->SoftCoins() : 0));
  SetActive(_claimButton.get(), true);
  if (_continuePanel) _continuePanel->SetActive(false);
  // A timer left from an earlier opening would show the continue panel too soon.
  StopRoutine(continueTimer_);
  continueTimer_ = StartRoutine(ShowContinueAfter(_continueBtnShowDelay));
  const int stage = run ? run->StageIndex() : 0;
  const int count = run ? run->StageCount() : 0;
  // With a StageCount of 8, index 7 gets the stage title and index 8 the level title. LeadOn makes
  // the same comparison, so title and route agree. Without a run both numbers are 0, which selects
  // the level title.
  const bool lastStage = stage >= count;
  const char* phrase = lastStage ? "StageComplete/LevelTitle" : "StageComplete/Title";
  const char* english = lastStage ? "LEVEL COMPLETE" : "STAGE COMPLETE";
  if (ITranslator* t = translator_.get(); t && _stageCompleteText) t->ShowPhrase(*_stageCompleteText, phrase, english);
  else SetStageCompleteText(english);
  IHero* hero = hero_.get();
  const int kills = hero ? std::max(0, hero->KilledEnemies()) : 0;
  // Both rewards are assigned afresh, which also discards a multiplier claimed on the previous
  // stage. If KillReward is 5, 7 kills give 35.
  _killsReward = kills * Config().KillReward;
  _finishReward = Config().FinishReward;
  SetKilledEnemiesCountText("x" + std::to_string(kills));
  SetFinishRewardText(Plus(_finishReward));
  SetKillsRewardText(Plus(_killsReward));
  if (_stageCompletePanel) _stageCompletePanel->SetActive(true);
  if (RouletteUI* r = _roulette.get()) r->StartRoulette();
}

Routine StageCompleteUI::ShowContinueAfter(float seconds) {
  co_await WaitSeconds{seconds};
  if (_continuePanel) _continuePanel->SetActive(true);
}

void StageCompleteUI::LateUpdate() {
  // After the routines: the label names the cell the cursor stands on in this very frame.
  RouletteUI* r = _roulette.get();
  // While there is no current cell the label keeps its last text.
  if (RouletteCellUI* cell = r ? r->CurrCell() : nullptr)
    SetClaimBtnText("x" + std::to_string(cell->Multiplier));  // beside the translated "CLAIM"
}

void StageCompleteUI::OnClick_Claim() {
  RouletteUI* r = _roulette.get();
  RouletteCellUI* cell = r ? r->CurrCell() : nullptr;
  // Without a cell there is no multiplier to claim, and once continue was tapped the amount is
  // already on record.
  if (!cell || _isRewardTransferring) return;
  SetActive(_claimButton.get(), false);
  r->StopRoulette();
  IAdPanel* ads = adPanel_.get();
  if (!ads) {
    // No advertising in this build: the player continues with the plain rewards.
    Log::Info("StageCompleteUI: no advertisement panel; the rewards stay as they are");
    return;
  }
  // The cell was taken before the roulette was stopped, so this is the multiplier under the cursor
  // at the tap.
  const int multiplier = cell->Multiplier;
  // The callbacks may run after the screen is destroyed; the Ref then tests false and they return
  // before touching it.
  Ref<StageCompleteUI> self(this);
  ads->ShowRewarded(
      "RewardCoinX" + std::to_string(multiplier),
      [self, multiplier] {
        if (!self) return;
        // A reward arriving after continue was tapped would change nothing that is credited.
        if (!self->_isRewardTransferring) {
          // The fields jump to their final values at once and only the labels count up. With 100
          // and 35 at x3 they hold 300 and 105 immediately, so a continue tap in mid-count still
          // records 405.
          const int oldFinish = self->_finishReward, oldKills = self->_killsReward;
          self->_finishReward *= multiplier;
          self->_killsReward *= multiplier;
          // Two count-ups running together would write different numbers to the same labels.
          self->StopRoutine(self->countUp_);
          self->countUp_ = self->StartRoutine(self->CountUp(oldFinish, oldKills, CountUpSeconds));
        }
        // Outside the check above, so the panel closes even when the reward came too late to
        // count.
        if (IAdPanel* a = self->adPanel_.get()) a->HidePanel();
      },
      [self] {
        if (!self) return;
        // No reward was given: the roulette turns again and the claim button returns, unless the
        // player has already continued.
        if (!self->_isRewardTransferring) {
          if (RouletteUI* rr = self->_roulette.get()) rr->StartRoulette();
          SetActive(self->_claimButton.get(), true);
        }
        if (IAdPanel* a = self->adPanel_.get()) a->HidePanel();
      });
}

// Only moves the labels; the fields already hold the targets. From 100 to 300 over one second, the
// label reads +150 at a quarter second. A duration of 0 skips the loop, and with it the division.
Routine StageCompleteUI::CountUp(int oldFinish, int oldKills, float seconds) {
  for (float t = 0; t < seconds;) {
    SetFinishRewardText(Plus(Lerp(oldFinish, _finishReward, t / seconds)));
    SetKillsRewardText(Plus(Lerp(oldKills, _killsReward, t / seconds)));
    t += Time::unscaledDeltaTime();
    co_await NextFrame{};
  }
  // The loop ends before t / seconds reaches 1 on a label, so the exact sums are written here.
  SetFinishRewardText(Plus(_finishReward));
  SetKillsRewardText(Plus(_killsReward));
}

void StageCompleteUI::OnClick_CloseBtn() {
  if (_isRewardTransferring) return;
  // Raised before anything else: from here further taps return at once, and a late advertisement
  // result can no longer change the rewards.
  _isRewardTransferring = true;
  StopRoutine(countUp_);
  if (RouletteUI* r = _roulette.get()) r->StopRoulette();
  SetActive(_claimButton.get(), false);
  // The stopped count-up may have left a label halfway, such as +150 of +300, so both get their
  // final sums before the transfers start.
  SetFinishRewardText(Plus(_finishReward));
  SetKillsRewardText(Plus(_killsReward));
  // From here until it is credited the reward is on record: a restart credits it then.
  Prefs::SetInt(PendingRewardKey, _killsReward + _finishReward);
  // Saved before the animation begins, so the record covers its whole length.
  Prefs::Save();
  StartRoutine(TransferAndLeadOn());
}

Routine StageCompleteUI::TransferAndLeadOn() {
  // A missing transfer leaves its two handles empty; the loop below waits only for handles that
  // are running.
  std::array<RoutineHandle, 4> ops{};
  if (MoneyTransfer* t = _moneyForEnemiesTransfer.get()) {
    ops[0] = t->TransferMoney();
    ops[1] = t->MoneyTransferAnim();
  }
  if (MoneyTransfer* t = _moneyForFinishTransfer.get()) {
    ops[2] = t->TransferMoney();
    ops[3] = t->MoneyTransferAnim();
  }
  // A plain loop rather than a capturing WaitWhile: GCC 12 destroys a capturing
  // lambda temporary in a co_await expression twice.
  auto anyRunning = [&ops] {
    for (const auto& h : ops)
      if (h.running()) return true;
    return false;
  };
  while (anyRunning()) co_await NextFrame{};
  // One batch: the coins and the end of the pending record land together.
  ILevelRun* run = run_.get();
  // Credits what the tap recorded, so nothing the animation wrote to the counter can alter the
  // amount.
  CreditPendingReward(run ? run->Profile() : nullptr);
  HideFinalStage();
  if (IHud* hud = hud_.get()) {
    hud->SetStageCountPanelVisible(true);
    hud->SetBossBar(nullptr);
  }
  LeadOn();
  // Lowered last, so taps are ignored until the run has been led on; the next stage's screen can
  // then be claimed and continued again.
  _isRewardTransferring = false;
}

// Takes exactly one route, as each branch returns. The level's end is tested first, so at stage 8
// of 8 FinishLevel runs even when the player holds three keys.
void StageCompleteUI::LeadOn() {
  ILevelRun* run = run_.get();
  if (!run) return;
  const int stage = run->StageIndex();
  const int count = run->StageCount();
  if (stage >= count) {
    run->FinishLevel(0);
    return;
  }
  // Three keys open the chest screen, which leads on by itself when it closes
  // (to the new-skin screen when a skin is due, else the next stage).
  PlayerProfile* profile = run->Profile();
  if (IChestScreen* chests = chests_.get(); chests && profile && profile->KeysCount() == PlayerProfile::MaxKeys) {
    chests->OpenFromStageComplete();
    return;
  }
  // The new-skin screen leads on by itself when it closes; otherwise the next stage loads now.
  INewSkinScreen* skins = newSkin_.get();
  // Past LastOfferStage the skin screen is passed over without asking IsNewSkin.
  if (skins && stage <= skins->LastOfferStage() && skins->IsNewSkin()) {
    skins->ShowWithDelayIfSkin(0);
    return;
  }
  if (stage == 1) {
    run->SetPaused(false);
  }
  run->LoadNextStage(0);
}

}  // namespace kf
