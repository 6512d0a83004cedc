#pragma once
// The level controller: plays a level's 8 stage templates one at a time. It
// instantiates the current stage, places the hero, spawns the boss on the last
// stage, starts the dialogue or lets the enemies attack, and when a stage is
// finished advances the stage index, writes the save file and raises
// StageComplete or, after the last stage, LevelComplete.
//
// What must stay true: the save file is written before either event is raised,
// so a crash in a listener never loses the finished stage; exactly one stage
// is live at a time.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/StageColorScheme.h"
#include "core/StageIconParams.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class RandomSource;

class Stage;
class IChestRewards;
class IDialogues;
class IEnemies;
class IHero;
class IHud;
class ISkins;

class BaseLevel : public Component {
 public:
  static constexpr int StageCountOnLevel = 8;
  static constexpr const char* PrevLevelBossesKey = "PrevLvlBosses";
  static constexpr const char* PrevStageLevelIdxKey = "PrevStageLevelIdx";
  static constexpr float NarrativeBossYaw = -90.0f;

  Event<bool> StageComplete;
  Event<bool> LevelComplete;
  Event<> Load;

  float BossAttackSpeed = 0;
  glm::vec4 LevelMenuColor{1.0f};
  std::string LevelMenuBackground;
  float bossFadeTime = 1.0f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;

  // Overridable, in this order.
  virtual const std::vector<AssetRef<Template>>& GetStages() const { return stages; }
  virtual void RestartStage();
  virtual void LoadNextStage(float delay);
  virtual void StartGame() {}
  virtual int GetNumLevel() const { return 0; }
  virtual void StageFinish(bool skip);
  virtual void CallLoadStage() {}
  virtual void CallUnloadStage() {}

  void LoadStage(int num);
  void UnloadStage(Stage* stage);
  void RestartLevel();
  GameObject* SpawnBoss(const Template* bossPrefab, const glm::vec3& position, const glm::quat& rotation);
  std::vector<StageIconParams> GetStageIconParams() const;
  static std::vector<std::string> GetPrevLevelBosses();
  // The object name of this level's boss template (empty without one).
  std::string CurrentBossName() const { return BossName(); }
  static int PrevStageLevelIdx();
  static void SetPrevStageLevelIdx(int value);

  int CurrStageNumber() const { return currStageNumber_; }
  void SetCurrStageNumber(int n) { currStageNumber_ = n; }
  Stage* CurrentStage() const { return currentStage_.get(); }
  GameObject* Boss() const { return boss_.get(); }
  GameObject* player() const { return player_.get(); }
  const AssetRef<kf::StageColorScheme>& StageColorScheme() const { return stageColorScheme; }
  const Template* bossPrefab() const { return bossPrefab_.get(); }
  // The horizontal mirroring the main camera was last given.
  bool cameraMirrored() const { return cameraMirrored_; }

  // Shared integer helpers of the game.
  static int GetRandomWithExclusion(RandomSource& random, int start, int end, const std::vector<int>& exclude);
  static int GetCyclicValue(int repeatFromValue, int value, int valueCount);

  // The timed routines.
  Routine LoadNextStageWithDelay(float delay);
  Routine EnemiesStartAttack(float delay);
  // Until the dialogues exist: the opening and the boss stage without their
  // dialogue. The opening walks the hero into the end elevator; the boss stage
  // hands the hero control and lets the enemies attack.
  Routine StageScriptWithoutDialogue(int num);
  // Fades the narrative boss out over `time` seconds ("_Fade" from 1 towards 0 on
  // every material that has it), then hands its "FadeEffect" child to the stage
  // and plays it. Used after the boss dialogue.
  Routine BossFade(float time, GameObject* boss);
  static constexpr float RunSpeed = 8.0f;

 protected:
  // Attaches StageFinish to the new stage and respawns the hero (both concrete kinds).
  void AttachStageAndRespawn();
  // The previous-bosses list after a level whose boss template is `bossName`.
  static void UpdatePrevBosses(const std::string& bossName);
  std::string BossName() const;
  // Step 3 of StageFinish: the last stage was finished.
  virtual void FinishLastStage(bool skip);
  // The hero component on the player object, if it has one.
  IHero* Hero() const;

  Ref<GameObject> player_;
  AssetRef<Template> bossPrefab_;
  std::vector<AssetRef<Template>> stages;
  AssetRef<kf::StageColorScheme> stageColorScheme;
  // What the level reaches in other subsystems (taken in Awake).
  ServiceRef<IHud> hud_;
  ServiceRef<IChestRewards> chestRewards_;
  ServiceRef<ISkins> skins_;
  ServiceRef<IDialogues> dialogues_;
  ServiceRef<IEnemies> enemies_;

 private:
  int currStageNumber_ = 0;
  Ref<Stage> currentStage_;
  Ref<GameObject> boss_;
  bool cameraMirrored_ = false;
};

}  // namespace kf
