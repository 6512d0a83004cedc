#pragma once
// What the level flow asks of subsystems that are built elsewhere: analytics,
// advertising, difficulty, the HUD and screens, audio, time control, the stage
// timer, level statistics, dialogues, skins and the hero. Every call has a safe
// default, so the game handler, the level controller and the stage run on their
// own; the owning subsystem installs its implementation with Set, and tests
// install doubles.
//
// What must stay true: the flow never calls those subsystems directly, and an
// unset service never crashes or stalls the flow: the default stage-complete
// screen leads on at once, a rewarded advertisement is declined, and without
// dialogue data the opening and boss stages run a short script of their own.
// The stats the level-finish report names are read from
// GameHandler::Singleton->LevelFinishStats() by the reporter.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/StageIconParams.h"

namespace kf {

class GameObject;
class BaseLevel;
class Stage;

// The level-finish analytics event's values.
struct LevelFinishReport {
  std::string result;  // "win", "lose_lose", "lose_skip", "lose_continue"
  float time = 0;
  int level = 0;
  int stage = 0;
  int location = 0;
  int config = 0;
  int aliveEnemies = 0;
  int health = 0;
  int loseCount = 0;
};

class FlowServices {
 public:
  virtual ~FlowServices() = default;
  // The installed services, or the defaults.
  static FlowServices& Get();
  // Null restores the defaults. The caller keeps ownership.
  static void Set(FlowServices* services);

  // ---- analytics and advertising ----
  virtual void ReportLevelFinish(const LevelFinishReport&) {}
  virtual void ShowInterstitial(const std::string& placement) {}
  // The rewarded-advertisement panel: runs `reward` or `dismiss` later. Default: dismissed.
  virtual void ShowRewarded(const std::string& placement, std::function<void()> reward,
                            std::function<void()> dismiss);
  virtual void HideAdPanel() {}

  // ---- difficulty and statistics ----
  // Default: the scene's DifficultyRepository, and the game handler's LevelFinishStats.
  virtual int DifficultyIndex();
  virtual void StepUpDifficulty();
  virtual void StepDownDifficulty();
  virtual void ClearStats();
  virtual void SetStatsEnemiesKilled(int count);
  virtual int AliveEnemies() { return 0; }

  // ---- screens and HUD ----
  // The stage-complete screen. Default: leads on at once (the next stage, or the next level).
  virtual void ShowStageComplete();
  virtual void ShowFailurePanel(std::function<void()> onSkip, std::function<void()> onClose) {}
  virtual void HideFailurePanel() {}
  virtual void SetNewSkinProgressFlags() {}  // ProgressAnimationShown false, NeedProgressAnimation true
  virtual void ResetSkinForOpenShown() {}
  virtual void SetNameLevel(int level) {}
  virtual void SetLevelAndStageText(int level, int stage) {}
  virtual void SetDifficultyText(int difficulty) {}
  virtual void SetStageIcons(const std::vector<StageIconParams>&) {}
  virtual void SetStageCountPanelVisible(bool) {}
  virtual void SetBossBar(GameObject* boss) {}
  virtual bool SkinUnlockedAt(int level, int stage) { return false; }

  // ---- audio ----
  virtual void FadeMusic(float volume, float seconds) {}
  virtual void FadeMusicToGameVolume(float seconds) {}
  virtual void PlayWinSound() {}
  virtual void PlayLoseSound() {}
  virtual void PlayClickSound() {}

  // ---- time control and the stage timer ----
  // Default: the scene's TimeControll (the time scale at once when there is none) and TimerStage.
  virtual void PauseTimeControl();
  virtual void UnpauseTimeControl();
  virtual void ChannelTimeTo(float scale);
  virtual void StartStageTimer();
  virtual float StageTimerSeconds();

  // ---- dialogues ----
  // Starts the opening or boss dialogue of this stage if the dialogue data has one
  // (spawning the narrative boss through the level's SpawnBoss, and ending with its
  // BossFade on the boss stage); false when there is none.
  virtual bool StartStageDialogue(BaseLevel& level, Stage& stage) { return false; }

  // ---- enemies (the enemy subsystem replaces the placeholder enemy) ----
  virtual bool IsEnemyDead(GameObject& enemy);
  virtual void EnemyStartAttack(GameObject& enemy);

  // ---- rendering ----
  // Gives a stage surface a material: slot -1 makes it the single material.
  virtual void PaintSurface(GameObject& surface, const std::string& material, int slot);
  virtual void SetSkyMaterial(const std::string& material);
  virtual void SetFogColor(const glm::vec4& color);
  // The main camera's horizontal mirroring.
  virtual void SetCameraMirrored(bool mirrored);

  // ---- the hero (the object set on the scene) ----
  virtual glm::vec3 HeroPosition(GameObject& hero);
  virtual void HeroTeleport(GameObject& hero, const glm::vec3& position);
  virtual void HeroRespawn(GameObject& hero) {}
  virtual void HeroLoadInventory(GameObject& hero) {}
  virtual void HeroSaveInventory(GameObject& hero) {}
  virtual void HeroDeactivateBoosters(GameObject& hero) {}
  // Default health: stored in Prefs "CurrHP", 100 at most.
  virtual int HeroMaxHealth(GameObject& hero) { return 100; }
  virtual int HeroHealth(GameObject& hero);
  virtual void HeroSetHealth(GameObject& hero, int health);
  virtual int HeroKilledEnemies(GameObject& hero);
  virtual void HeroSetKilledEnemies(GameObject& hero, int count);
  virtual int HeroLoseCountHP(GameObject& hero) { return 0; }
  virtual void HeroResetCounters(GameObject& hero) {}  // PickHP and LoseCountHP
  virtual void HeroContinueAtDeathPosition(GameObject& hero, int health) {}
  // Scripted control (the opening and the boss stage). Default: the hero's state controller.
  virtual void HeroEndControl(GameObject& hero);
  virtual void HeroRun(GameObject& hero);
  virtual void HeroStay(GameObject& hero);
  virtual void HeroScriptedMove(GameObject& hero, const glm::vec3& position);

 private:
  int killed_ = 0;
};

}  // namespace kf
