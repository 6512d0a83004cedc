#pragma once
// The level's title, the strip of stage icons in its panel, the small line of
// level.stage and difficulty numbers, and the keys panel. The level flow fills
// it (through the HUD root) as levels and stages start.
//
// What must stay true: the first LevelInfoUI of a scene keeps LevelInfo and a
// later one destroys its own object; at most one show-keys routine runs; the
// title is never left with the template's English placeholder.
#include <vector>

#include "core/StageIconParams.h"
#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Animator;
class ILevelRun;
class ITranslator;
class RectTransform;
class Template;
class Text;

class LevelInfoUI final : public Component {
 public:
  static LevelInfoUI* LevelInfo;
  // The word before the level number (the translation of "LEVEL" once texts are translated).
  static constexpr const char* LevelWord = "LEVEL";

  Ref<Text> levelInfo;
  Ref<Transform> iconStage;
  AssetRef<Template> iconPrefab;
  Ref<GameObject> stagesCountPanel;
  Ref<Animator> stageProgressPanelAnimator;
  Ref<RectTransform> stageProgressParent;
  Ref<Text> currLvlAndStageText;
  Ref<Text> currConfigText;
  Ref<GameObject> keysPanel;
  float showKeysPanelDuration = 2.0f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetNameLevel(int numer);
  void SetParamsLevelIcon(const std::vector<StageIconParams>& stageIconParams);
  void SetCurrLvlAndStageText(int lvl, int stage);
  void SetCurrConfigText(int config);
  void SetActiveKeysPanel(bool active);
  void ShowKeysPanel(float duration);
  void SetActiveStagesCountPanel(bool active);
  void SetActiveLevelText(bool active);
  void AnimShowStageProgressPanel(float delay);
  void AnimHideStageProgressPanel(float delay);

 private:
  ServiceRef<ITranslator> translator_;
  ServiceRef<ILevelRun> run_;
  bool named_ = false;  // the level flow has named the level; the placeholder is gone
  Routine ShowKeysPanelFor(float duration);
  Routine PlayStageProgressAfter(float delay, const char* state);
  RoutineHandle keysRoutine_;
};

}  // namespace kf
