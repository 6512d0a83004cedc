#pragma once
// The stage-complete screen: the kills and the finish reward, a multiplier
// roulette whose cell can be claimed for a rewarded advertisement, and a
// continue button that flies the coins into the coin counter, credits them
// and leads on: to the chest screen with three keys, to the new-skin screen when a skin is due, else to the next
// stage or, after the last one, to the next level.
//
// What must stay true: continue credits _killsReward + _finishReward exactly
// once, whatever the animation showed and however often it is tapped; the
// amount is kept in Prefs ("StageRewardPending") from the tap until it is
// credited, so a restart in the middle of the count-up credits it at the next
// start instead of losing it, and never twice. The screen leads on exactly once
// per continue.
#include <string>

#include "core/GameConfig.h"
#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "ui/IStageCompleteScreen.h"

namespace kf {

class AudioSource;
class Button;
class IAdPanel;
class IChestScreen;
class IHero;
class IHud;
class ILevelRun;
class INewSkinScreen;
class ITranslator;
class MoneyTransfer;
class PlayerProfile;
class RouletteUI;
class Text;

class StageCompleteUI final : public Component, public IStageCompleteScreen {
 public:
  static constexpr const char* PendingRewardKey = "StageRewardPending";
  static constexpr float CountUpSeconds = 1.0f;
  static StageCompleteUI* Instance;

  Ref<GameObject> _stageCompletePanel;
  float _finalStageDelay = 1.2f;
  Ref<RouletteUI> _roulette;
  Ref<Button> _claimButton;
  Ref<Text> _claimBtnText;
  Ref<Button> _closeBtn;
  Ref<Text> _stageCompleteText;
  Ref<MoneyTransfer> _moneyForEnemiesTransfer;
  Ref<MoneyTransfer> _moneyForFinishTransfer;
  Ref<Text> _killedEnemiesCountText;
  Ref<Text> _killsRewardText;
  Ref<Text> _finishRewardText;
  AssetRef<GameConfig> _gameConfig;
  float _continueBtnShowDelay = 1.5f;
  Ref<GameObject> _continuePanel;
  Ref<AudioSource> _audioSource;
  std::string _coinRewardSound = "coin";
  // The coin counter shown while the screen is open, and its number (the transfers' receiver).
  Ref<GameObject> _coinsUi;
  Ref<Text> _coinsText;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // IStageCompleteScreen: the game handler's completion events open it.
  void ShowStageComplete() override { FinalStage(); }

  void FinalStage();
  void HideFinalStage();
  void SetClaimBtnText(const std::string& s);
  void SetStageCompleteText(const std::string& s);
  void SetKilledEnemiesCountText(const std::string& s);
  void SetKillsRewardText(const std::string& s);
  void SetFinishRewardText(const std::string& s);
  void OnClick_Claim();
  void OnClick_CloseBtn();
  void PlayCoinRewardSound();

  static int SenderMoneyTextParser(const std::string& s);
  static int ReceiverMoneyTextParser(const std::string& s);
  // Credits a reward a restart interrupted (see above); 0 when there was none.
  static int CreditPendingReward(PlayerProfile* into);

  bool shown() const;
  bool transferring() const { return _isRewardTransferring; }
  int killsReward() const { return _killsReward; }
  int finishReward() const { return _finishReward; }

 private:
  Routine Open(float delay);
  Routine ShowContinueAfter(float seconds);
  Routine CountUp(int oldFinish, int oldKills, float seconds);
  Routine TransferAndLeadOn();
  void LeadOn();
  const GameConfig& Config() const;
  void WireTransfer(MoneyTransfer& t);
  void OnKillsSenderChanged(int money);
  void OnFinishSenderChanged(int money);
  void OnReceiverChanged(int money);

  RoutineHandle openRoutine_;
  RoutineHandle continueTimer_;
  RoutineHandle countUp_;
  int _killsReward = 0;
  int _finishReward = 0;
  bool _isRewardTransferring = false;

  ServiceRef<ILevelRun> run_;
  ServiceRef<IHero> hero_;
  ServiceRef<IAdPanel> adPanel_;
  ServiceRef<INewSkinScreen> newSkin_;
  ServiceRef<IChestScreen> chests_;
  ServiceRef<IHud> hud_;
  ServiceRef<ITranslator> translator_;
};

}  // namespace kf
