#pragma once
// The in-level HUD's root, as the rest of the game reaches it: the level flow
// fills the level title, the stage strip, the numbers and the boss bar through
// it (IHud), coins fly to its coin icon (IHudTargets), and hints over the stage
// keep below its top row (IHudCover). It shows the coin
// counter once the player has received coins for the first time.
//
// What must stay true: the coin counter, once shown, is never hidden again;
// binding a boss shows the boss bar, a new boss replaces the old one; the HUD
// is hidden from its first frame until someone shows it (hiding turns its
// canvas off, so its routines and texts keep running underneath).
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"
#include "ui/IHud.h"
#include "ui/IHudCover.h"
#include "ui/IHudTargets.h"

namespace kf {

class BossUI;
class Canvas;
class CoinsUI;
class ILevelRun;
class Image;
class LevelInfoUI;
class PlayerProfile;

class GameplayUI final : public Component, public IHud, public IHudTargets, public IHudCover {
 public:
  static GameplayUI* Instance;

  Ref<CoinsUI> _coinsUi;
  Ref<Image> MoneyPanelCoinImage;
  Ref<LevelInfoUI> _levelInfo;
  Ref<BossUI> _bossUi;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void PlayerProfileOnSoftCoinsChanged(int coins, int prevCoins);

  // IHud.
  void SetNameLevel(int level) override;
  void SetLevelAndStageText(int level, int stage) override;
  void SetDifficultyText(int difficulty) override;
  void SetStageIcons(const std::vector<StageIconParams>& icons) override;
  void SetStageCountPanelVisible(bool visible) override;
  void SetBossBar(GameObject* boss) override;
  void ShowStageProgressPanel() override;
  void HideStageProgressPanel(float delay) override;
  void SetVisible(bool visible) override;
  bool IsVisible() const override;
  // IHudTargets.
  glm::vec2 CoinIconScreenPoint() const override;
  // IHudCover.
  float CoveredTopHeight() const override;

 private:
  void ShowCoinsIfDeposited();
  Canvas* OwnCanvas() const;
  ServiceRef<ILevelRun> run_;
  PlayerProfile* _playerProfile = nullptr;
  EventToken coinsToken_ = 0;
};

}  // namespace kf
