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
#include "platform/scene/TargetRef.h"

namespace kf {

class RandomSource;

class Canvas;
class Stage;
class IAimHint;
class ICameraControl;
class IDialogue;
class IDialoguePanel;
class IChestRewards;
class IDialogues;
struct DialogueData;
struct StageDialogueData;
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
  // The dialogue scene: when it starts, the pause between lines, the end
  // elevator's lift, the walks and the turns.
  static constexpr float DialogueStartDelay = 1.5f;
  static constexpr float DelayBetweenReplicas = 0.5f;
  static constexpr float LiftHeight = 7.5f;
  static constexpr float LiftTime = 1.0f;
  static constexpr float TurnTime = 0.2f;
  static constexpr float AimHintSeconds = 3.0f;
  // Where the bubbles stand from their speakers, in canvas units.
  static inline const glm::vec2 PlayerBubbleOffset{-124.0f, 103.0f};
  static inline const glm::vec2 BossBubbleOffset{152.84f, 282.35f};
  // How a talking boss holds its weapon in its right hand (the bazooka boss keeps it on its shoulder).
  static constexpr const char* ShoulderWeaponBoss = "BossBazooka(Clone)";

  Event<bool> StageComplete;
  Event<bool> LevelComplete;
  Event<> Load;

  float BossAttackSpeed = 0;
  glm::vec4 LevelMenuColor{1.0f};
  std::string LevelMenuBackground;
  float bossFadeTime = 1.0f;
  // The dialogue bubbles: the canvas they are placed on and the two speakers' templates.
  Ref<kf::Canvas> canvas;
  AssetRef<Template> playerReplicaUiPrefab;
  AssetRef<Template> bossReplicaUiPrefab;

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
  // The dialogue being shown, or null.
  IDialogue* CurrentDialogue() const { return currentDialogue_.get(); }
  // The entry of `data` for `stageIndex` (0-based) of level `level`: levels
  // cycle through the dialogue levels the data holds (a pair of entries each).
  static const StageDialogueData* FindStageDialogue(const DialogueData& data, int level, int stageIndex);
  // The horizontal mirroring the main camera was last given.
  bool cameraMirrored() const { return cameraMirrored_; }

  // Shared integer helpers of the game.
  static int GetRandomWithExclusion(RandomSource& random, int start, int end, const std::vector<int>& exclude);
  static int GetCyclicValue(int repeatFromValue, int value, int valueCount);

  // The timed routines.
  Routine LoadNextStageWithDelay(float delay);
  Routine EnemiesStartAttack(float delay);
  // The opening or boss stage's scene: after `delay` the dialogue plays on the
  // dialogue panel (with no dialogue, the scene plays without the talk); then
  // on the opening stage the boss turns, walks into the end elevator and rides
  // up, and the hero walks after it; on the boss stage the talking boss fades,
  // and the hero is released to fight.
  Routine ShowDialogueProcess(float delay, TargetRef<IDialogue> dialogue, Ref<GameObject> boss);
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
  ServiceRef<IDialoguePanel> dialoguePanel_;
  ServiceRef<IEnemies> enemies_;
  ServiceRef<IAimHint> aimHint_;
  ServiceRef<ICameraControl> camera_;

 private:
  int currStageNumber_ = 0;
  Ref<Stage> currentStage_;
  Ref<GameObject> boss_;
  TargetRef<IDialogue> currentDialogue_;
  bool cameraMirrored_ = false;
  // Starts this stage's dialogue scene (the opening and the boss stage).
  void StartStageDialogue(int num, Stage& stage);
  // Ends a dialogue the scene leaves early (its stage went): bubbles and panel hidden.
  void DropDialogue();
};

}  // namespace kf
