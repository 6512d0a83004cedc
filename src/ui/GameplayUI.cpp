/*
 * Passes the level flow's calls on to the level info, boss and coin widgets, and answers where the
 * coin icon is and how much of the top is covered. Awake looks up the run and turns the canvas
 * off; Start takes the profile from that run, sets the coin counter's first state and subscribes
 * to coin changes, which OnDestroy undoes. A widget whose reference is empty is skipped, and the
 * others go on working.
 */
#include "ui/GameplayUI.h"

#include <algorithm>

#include "core/ILevelRun.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Objects.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/BossUI.h"
#include "ui/CoinsUI.h"
#include "ui/LevelInfoUI.h"

namespace kf {

KF_REGISTER_COMPONENT(GameplayUI);

GameplayUI* GameplayUI::Instance = nullptr;

void GameplayUI::Describe(FieldVisitor& f) {
  f("_coinsUi", _coinsUi);
  f("MoneyPanelCoinImage", MoneyPanelCoinImage);
  f("_levelInfo", _levelInfo);
  f("_bossUi", _bossUi);
}

void GameplayUI::Awake() {
  SingletonOverwrite(Instance, this);
  run_ = Services().Ref<ILevelRun>();
  SetVisible(false);
}

void GameplayUI::Start() {
  ILevelRun* run = run_.get();
  _playerProfile = run ? run->Profile() : nullptr;
  // The counter is switched off when there is no profile or no deposit yet; a deposit from before
  // this HUD was made shows it at once.
  if (CoinsUI* coins = _coinsUi.get())
    coins->gameObject().SetActive(_playerProfile && _playerProfile->WasFirstSoftCoinsDeposit());
  if (_playerProfile)
    coinsToken_ = _playerProfile->OnSoftCoinsChanged.Add([this](int c, int p) { PlayerProfileOnSoftCoinsChanged(c, p); });
}

void GameplayUI::OnDestroy() {
  // The profile is a raw pointer, so it is compared and not dereferenced until the run is found
  // and still gives out the same profile. Otherwise the event may already be gone.
  if (ILevelRun* run = run_.get(); run && _playerProfile && run->Profile() == _playerProfile)
    _playerProfile->OnSoftCoinsChanged.Remove(coinsToken_);
  _playerProfile = nullptr;
  SingletonClear(Instance, this);
}

void GameplayUI::ShowCoinsIfDeposited() {
  // This can turn the counter on but has no branch to turn it off, so spending down to zero coins
  // leaves it showing.
  if (CoinsUI* coins = _coinsUi.get(); coins && _playerProfile && _playerProfile->WasFirstSoftCoinsDeposit())
    coins->gameObject().SetActive(true);
}

void GameplayUI::PlayerProfileOnSoftCoinsChanged(int, int) { ShowCoinsIfDeposited(); }

void GameplayUI::SetNameLevel(int level) {
  if (LevelInfoUI* info = _levelInfo.get()) info->SetNameLevel(level);
}

void GameplayUI::SetLevelAndStageText(int level, int stage) {
  if (LevelInfoUI* info = _levelInfo.get()) info->SetCurrLvlAndStageText(level, stage);
}

void GameplayUI::SetDifficultyText(int difficulty) {
  if (LevelInfoUI* info = _levelInfo.get()) info->SetCurrConfigText(difficulty);
}

void GameplayUI::SetStageIcons(const std::vector<StageIconParams>& icons) {
  if (LevelInfoUI* info = _levelInfo.get()) info->SetParamsLevelIcon(icons);
}

void GameplayUI::SetStageCountPanelVisible(bool visible) {
  if (LevelInfoUI* info = _levelInfo.get()) {
    info->SetActiveStagesCountPanel(visible);
    info->SetActiveLevelText(visible);
  }
}

void GameplayUI::SetBossBar(GameObject* boss) {
  BossUI* bar = _bossUi.get();
  if (!bar) return;
  // Switched off before the rebind, so a null boss leaves the bar hidden and a new one takes it
  // through off and on again.
  bar->SetActive(false);
  bar->SetBoss(boss);
  // Nothing else in the flow shows the bar: a bound boss brings it up.
  if (boss) bar->SetActive(true);
}

void GameplayUI::ShowStageProgressPanel() {
  if (LevelInfoUI* info = _levelInfo.get()) info->AnimShowStageProgressPanel(0);
}

void GameplayUI::HideStageProgressPanel(float delay) {
  if (LevelInfoUI* info = _levelInfo.get()) info->AnimHideStageProgressPanel(delay);
}

Canvas* GameplayUI::OwnCanvas() const { return gameObject().GetComponent<Canvas>(); }

void GameplayUI::SetVisible(bool visible) {
  if (Canvas* c = OwnCanvas()) c->SetEnabled(visible);
}

bool GameplayUI::IsVisible() const {
  const Canvas* c = OwnCanvas();
  return c && c->enabled();
}

glm::vec2 GameplayUI::CoinIconScreenPoint() const {
  if (const Image* icon = MoneyPanelCoinImage.get())
    if (const RectTransform* rt = RectTransform::Of(icon->gameObject())) return rt->screenCenter();
  // With no icon or no rect the caller gets the origin, which it can't tell from a real point.
  return {0, 0};
}

float GameplayUI::CoveredTopHeight() const {
  if (!IsVisible()) return 0;
  const float screenHeight = Canvas::ScreenSize().y;
  // Screen y grows upward, so a piece covers the height from its bottom edge to the top of the
  // screen. On a screen 1000 pixels high, a piece from 880 to 980 covers 120 and one from 820 to
  // 900 covers 180, which gives 180. A piece from 400 to 900 starts below the middle and isn't
  // counted.
  float covered = 0;
  // The HUD's pieces are the root's children; those in the upper half make its top row.
  for (const Transform* child : transform().children()) {
    const GameObject& piece = child->gameObject();
    // An inactive piece takes no room, so the result can change as pieces come and go.
    const RectTransform* rt = piece.activeInHierarchy() ? RectTransform::Of(piece) : nullptr;
    if (!rt) continue;
    glm::vec2 c[4];
    rt->GetScreenCorners(c);
    // Taking the extremes of all four corners makes their order and any rotation of the piece
    // irrelevant.
    const float bottom = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const float top = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    if (top > bottom && bottom > screenHeight * 0.5f) covered = std::max(covered, screenHeight - bottom);
  }
  return covered;
}

}  // namespace kf
