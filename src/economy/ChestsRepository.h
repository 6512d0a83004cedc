#pragma once
// Every wood chest ever opened, by level, stage and chest name, stored as
// JSON text under "chestsdata". One repository lives for the application:
// the first level scene's copy is kept across loads, later copies go.
//
// What must stay true: a record is stored (and flushed) as soon as it changes,
// and again when the application quits or loses focus; stored text that
// cannot be read is kept aside under "chestsdataUnreadable", never lost by the
// next save.
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"

namespace kf {

struct WoodChestData {
  std::string Name;
  bool IsOpened = false;
  bool WithKey = false;
  void Describe(FieldVisitor& f) {
    f("Name", Name);
    f("IsOpened", IsOpened);
    f("WithKey", WithKey);
  }
};

struct WoodChestLevelData {
  int LevelNum = 0;
  int StageNum = 0;
  std::vector<WoodChestData> ChestsData;
  void Describe(FieldVisitor& f) {
    f("LevelNum", LevelNum);
    f("StageNum", StageNum);
    f("ChestsData", ChestsData);
  }
};

struct WoodChestsLevelsData {
  std::vector<WoodChestLevelData> ChestsLevelsData;
  void Describe(FieldVisitor& f) { f("ChestsLevelsData", ChestsLevelsData); }
};

class ChestsRepository final : public Component {
 public:
  static constexpr const char* WoodChestsDataKey = "chestsdata";
  static constexpr const char* UnreadableKey = "chestsdataUnreadable";
  static ChestsRepository* Instance;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  void SaveChestsData();
  void AddOrUpdateChestData(int levelNum, int stageNum, const WoodChestData& woodChestData);
  std::optional<WoodChestData> GetChestData(int levelNum, int stageNum, const std::string& woodChestName) const;
  const WoodChestsLevelsData& Data() const { return data_; }

 private:
  void LoadChestsData();
  WoodChestsLevelsData data_;
};

}  // namespace kf
