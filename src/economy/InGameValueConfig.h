#pragma once
// A configuration table of values per level and per stage (booster prices,
// chest drop chances). Levels past the last configured one repeat cyclically
// from RepeatFromLevel on.
//
// What must stay true: a missing level or stage raises ConfigValueMissing with
// the caller's Russian message, and the caller's operation stops; nothing is
// guessed.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace kf {

// GetCyclicValue(r, v, n): v mod n while v < n, otherwise r + ((v - r) mod (n + 1 - r)),
// so values up to n map to themselves and later ones run through r..n again and again.
int GetCyclicValue(int repeatFromValue, int value, int valueCount);

// The caller's message with "{0}" replaced by the number.
std::string FormatConfigMessage(const std::string& message, int number);

struct ConfigValueMissing : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <class T>
struct ValueOnStage {
  int Stage = 0;
  T Value{};
  void Describe(FieldVisitor& f) {
    f("Stage", Stage);
    f("Value", Value);
  }
};

template <class T>
struct ValueOnLevel {
  int Level = 0;
  std::vector<ValueOnStage<T>> ValuesOnStages;
  void Describe(FieldVisitor& f) {
    f("Level", Level);
    f("ValuesOnStages", ValuesOnStages);
  }
};

template <class T>
class InGameValueConfig : public ConfigAsset {
 public:
  std::vector<ValueOnLevel<T>> ValuesOnLevels;
  int RepeatFromLevel = 0;

  void Describe(FieldVisitor& f) override {
    f("ValuesOnLevels", ValuesOnLevels);
    f("RepeatFromLevel", RepeatFromLevel);
  }

  // The entry of (level, stage); throws ConfigValueMissing with the level message
  // (formatted with the mapped level) or the stage message (with the stage).
  const ValueOnStage<T>& Lookup(int level, int stage, const std::string& levelMessage,
                                const std::string& stageMessage) const {
    const int mapped = GetCyclicValue(RepeatFromLevel, level, static_cast<int>(ValuesOnLevels.size()));
    const ValueOnLevel<T>* onLevel = nullptr;
    for (const auto& l : ValuesOnLevels)
      if (l.Level == mapped) {
        onLevel = &l;
        break;
      }
    if (!onLevel) throw ConfigValueMissing(FormatConfigMessage(levelMessage, mapped));
    for (const auto& s : onLevel->ValuesOnStages)
      if (s.Stage == stage) return s;
    throw ConfigValueMissing(FormatConfigMessage(stageMessage, stage));
  }
};

}  // namespace kf
