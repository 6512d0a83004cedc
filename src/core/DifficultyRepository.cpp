/*
 * Keeps the difficulty index in the preferences and resolves it to a configuration from the
 * authored table. The surviving repository copies the settings asset over its inline values on
 * Awake, so later lookups and steps use that copy. Both step methods go through the one setter,
 * which is where clamping, saving and the change event happen.
 */
#include "core/DifficultyRepository.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/StateSnapshot.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"

namespace kf {

KF_REGISTER_CONFIG(DifficultySettings);
KF_REGISTER_COMPONENT(DifficultyRepository);

DifficultyRepository* DifficultyRepository::Instance = nullptr;

void DifficultySettings::Describe(FieldVisitor& f) {
  f("DifficultyConfigs", DifficultyConfigs);
  f("_defaultDifficulty", _defaultDifficulty);
  f("_stepUpDifficulty", _stepUpDifficulty);
  f("_stepDownDifficulty", _stepDownDifficulty);
}

void DifficultyRepository::Describe(FieldVisitor& f) {
  f("DifficultyConfigs", DifficultyConfigs);
  f("_defaultDifficulty", _defaultDifficulty);
  f("_stepUpDifficulty", _stepUpDifficulty);
  f("_stepDownDifficulty", _stepDownDifficulty);
  f("_settings", _settings);
}

void DifficultyRepository::Awake() {
  // A repository that is not the surviving instance stops here, before it can copy settings or
  // register a second snapshot source.
  if (!SingletonPersistent(Instance, this)) return;
  if (_settings) {
    DifficultyConfigs = _settings->DifficultyConfigs;
    _defaultDifficulty = _settings->_defaultDifficulty;
    _stepUpDifficulty = _settings->_stepUpDifficulty;
    _stepDownDifficulty = _settings->_stepDownDifficulty;
  }
  if (DifficultyConfigs.empty())
    Log::Error("DifficultyRepository: no difficulty configurations authored; enemies use neutral values");
  // The callback captures nothing and goes through Instance, so it writes nothing once the
  // instance has been cleared.
  snapshotToken_ = StateSnapshot::Register("difficulty", [](Json& out) {
    if (!Instance) return;
    out = Json{{"index", Instance->CurrentDifficultyConfig()}, {"count", Instance->Count()}};
  });
}

void DifficultyRepository::OnDestroy() {
  // A duplicate destroying itself must not unregister the survivor's snapshot or clear the shared
  // pointer.
  if (Instance != this) return;
  StateSnapshot::Unregister(snapshotToken_);
  SingletonClear(Instance, this);
}

int DifficultyRepository::CurrentDifficultyConfig() const {
  return Prefs::GetInt(CurrentDifficultyConfigKey, _defaultDifficulty);
}

void DifficultyRepository::SetCurrentDifficultyConfig(int value) {
  // An empty list gives last = 0, which keeps the clamp bounds in order; index 0 is then stored.
  const int last = std::max(0, Count() - 1);
  const int stored = std::clamp(value, 0, last);
  Prefs::SetInt(CurrentDifficultyConfigKey, stored);
  Prefs::Save();
  OnCurrentDifficultyChanged.Invoke(stored);
}

// At the end of the list the step is absorbed: with 5 configurations, index 4 plus a step of 1
// asks for 5 and stores 4, and the event is still raised.
void DifficultyRepository::StepUpDifficulty() { SetCurrentDifficultyConfig(CurrentDifficultyConfig() + _stepUpDifficulty); }

void DifficultyRepository::StepDownDifficulty() {
  SetCurrentDifficultyConfig(CurrentDifficultyConfig() - _stepDownDifficulty);
}

const DifficultyConfig& DifficultyRepository::GetCurrentDifficultyConfig() const {
  static const DifficultyConfig neutral{};
  // This must come before the clamp below, whose upper bound would be -1 for an empty list. The
  // static fallback keeps the returned reference valid after the call.
  if (DifficultyConfigs.empty()) return neutral;
  // The stored index is read unclamped (the HUD shows it as it is), but an index
  // stored by a build with a longer list must never read past this one.
  const int i = std::clamp(CurrentDifficultyConfig(), 0, Count() - 1);
  return DifficultyConfigs[static_cast<std::size_t>(i)];
}

}  // namespace kf
