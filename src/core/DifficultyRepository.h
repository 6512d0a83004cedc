#pragma once
// The adaptive difficulty: a persistent index ("diffconf") into an ordered list
// of difficulty configurations, easiest first. Finishing stages and levels
// steps it up, giving up after a death steps it down.
//
// One repository lives for the whole run of the application: the first one
// created detaches itself and survives scene loads; a later one (every level
// scene carries one) destroys its own object.
//
// What must stay true: every write clamps to the list's bounds, is flushed at
// once and raises OnCurrentDifficultyChanged with the value actually stored;
// GetCurrentDifficultyConfig never reads outside the list, even when the stored
// index came from an older build with a longer list.
#include <string>
#include <vector>

#include "core/DifficultyConfig.h"
#include "platform/assets/Asset.h"
#include "platform/events/Event.h"
#include "core/IDifficulty.h"
#include "platform/scene/Component.h"

namespace kf {

// The authored difficulty table (assets/config/DifficultySettings.json), so the
// one list serves every level scene's repository.
class DifficultySettings final : public ConfigAsset {
 public:
  std::vector<DifficultyConfig> DifficultyConfigs;
  int _defaultDifficulty = 0;
  int _stepUpDifficulty = 1;
  int _stepDownDifficulty = 1;
  void Describe(FieldVisitor& f) override;
};

class DifficultyRepository final : public Component, public IDifficulty {
 public:
  static constexpr const char* CurrentDifficultyConfigKey = "diffconf";
  static DifficultyRepository* Instance;

  Event<int> OnCurrentDifficultyChanged;

  // Scene values. When _settings is set, its table replaces the inline values on creation.
  std::vector<DifficultyConfig> DifficultyConfigs;
  int _defaultDifficulty = 0;
  int _stepUpDifficulty = 1;
  int _stepDownDifficulty = 1;
  AssetRef<DifficultySettings> _settings;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // The stored index, or _defaultDifficulty when nothing is stored (not clamped on reading).
  int CurrentDifficultyConfig() const;
  // Clamps to [0, count - 1], stores, flushes, raises the change event with the stored value.
  void SetCurrentDifficultyConfig(int value);
  void StepUpDifficulty() override;
  void StepDownDifficulty() override;
  // The configuration of the current index (clamped into the list); a neutral
  // configuration when the list is empty (logged once).
  const DifficultyConfig& GetCurrentDifficultyConfig() const;
  int stepUpDifficulty() const { return _stepUpDifficulty; }
  int stepDownDifficulty() const { return _stepDownDifficulty; }
  int Count() const { return static_cast<int>(DifficultyConfigs.size()); }

  // The difficulty as the rest of the game moves it (IDifficulty).
  int CurrentDifficultyIndex() const override { return CurrentDifficultyConfig(); }
  int DifficultyCount() const override { return Count(); }
  const DifficultyConfig& CurrentConfig() const override { return GetCurrentDifficultyConfig(); }
  void SetDifficultyIndex(int index) override { SetCurrentDifficultyConfig(index); }

 private:
  int snapshotToken_ = 0;
};

}  // namespace kf
