#pragma once
// The level played again and again after the last authored one: every time it
// is completed it draws a new stage set and a new boss (never the ones just
// played) from the game's random source (seeded from the clock in play, fixed
// in headless runs).
#include <vector>

#include "core/BaseLevel.h"
#include "core/LevelParams.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class LevelRepeat final : public BaseLevel {
 public:
  static constexpr const char* StageLevelIdxKey = "StageLevelIdx";
  static constexpr const char* BossIdxKey = "BossIdx";

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void StartGame() override;
  int GetNumLevel() const override { return level; }
  const std::vector<AssetRef<Template>>& GetStages() const override;
  void CallLoadStage() override;

  const std::vector<AssetRef<LevelParams>>& LevelStages() const { return levelStages; }
  const std::vector<AssetRef<Template>>& Bosses() const { return bosses; }

 protected:
  void FinishLastStage(bool skip) override;

 private:
  void LoadLevelParams();
  int StageLevelIdx() const;
  int BossIdx() const;

  int level = 1;
  std::vector<AssetRef<LevelParams>> levelStages;
  std::vector<AssetRef<Template>> bosses;
  ServiceRef<RandomSource> random_;
};

}  // namespace kf
