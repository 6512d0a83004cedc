/*
 * Maps booster kinds to class names and factories through one table, and wraps the steps the
 * concrete boosters supply. The public calls hold the object alive and then run the derived step,
 * which can report its state through the Mark methods. Timed boosters count their own time in Tick
 * and end themselves.
 */
#include "economy/Booster.h"

#include <array>
#include <utility>

#include "audio/IVibration.h"
#include "economy/HammerBooster.h"
#include "economy/MedKitBooster.h"
#include "economy/ShieldBooster.h"
#include "platform/scene/Component.h"
#include "platform/scene/ServiceLocator.h"
#include "player/IBoosterTarget.h"

namespace kf {

namespace {
// Kind to class, in the order the game has always filled it.
struct Entry {
  BoosterName kind;
  const char* className;
  std::shared_ptr<Booster> (*make)();
};
// Each lookup below walks this table, so a new kind needs one row here.
const std::array<Entry, 3>& Table() {
  static const std::array<Entry, 3> table = {{
      {BoosterName::Hammer, "HammerBooster", []() -> std::shared_ptr<Booster> { return std::make_shared<HammerBooster>(); }},
      {BoosterName::Shield, "ShieldBooster", []() -> std::shared_ptr<Booster> { return std::make_shared<ShieldBooster>(); }},
      {BoosterName::MedKit, "MedKitBooster", []() -> std::shared_ptr<Booster> { return std::make_shared<MedKitBooster>(); }},
  }};
  return table;
}
}  // namespace

std::optional<BoosterName> Booster::GetNameByType(const std::string& childType) {
  for (const Entry& e : Table())
    if (childType == e.className) return e.kind;
  return std::nullopt;
}

std::optional<BoosterName> Booster::TypeFromFullName(const std::string& fullName) {
  const std::string prefix = TypeNamespace;
  // Matches the prefix at position 0 only: "Game.Boosters.HammerBooster" gives Hammer, a bare
  // "HammerBooster" gives nothing.
  if (fullName.rfind(prefix, 0) != 0) return std::nullopt;
  return GetNameByType(fullName.substr(prefix.size()));
}

const char* Booster::ClassName(BoosterName kind) {
  for (const Entry& e : Table())
    if (e.kind == kind) return e.className;
  return "";
}

std::shared_ptr<Booster> Booster::Create(BoosterName kind) {
  for (const Entry& e : Table())
    if (e.kind == kind) return e.make();
  return nullptr;
}

bool Booster::SetData(std::shared_ptr<const BoosterData> data) {
  if (!data || !Accepts(*data)) return false;
  data_ = std::move(data);
  return true;
}

void Booster::Activate(IBoosterTarget& target) {
  if (!data_) return;
  // A listener may drop the last outside reference during the call. Locking the weak pointer gives
  // null, not an exception, for a booster no shared pointer owns.
  const auto keep = weak_from_this().lock();
  DoActivate(target);
}

void Booster::Deactivate() {
  const auto keep = weak_from_this().lock();
  DoDeactivate();
}

void Booster::Tick(float deltaTime) {
  const auto keep = weak_from_this().lock();
  DoTick(deltaTime);
}

void Booster::MarkActivated() {
  // Set before the event, so listeners already see IsActivated as true.
  activated_ = true;
  onActivated_.Invoke(*this);
}

void Booster::MarkDeactivated() {
  activated_ = false;
  onDeactivated_.Invoke(*this);
}

void Booster::Vibrate(IBoosterTarget& target, int milliseconds) {
  if (auto* v = target.BoosterTargetComponent().Services().FindService<IVibration>()) v->Vibrate(milliseconds);
}

float ContinuousBooster::Duration() const {
  // Without timed data the duration is 0, so IsWorking is false.
  const auto* d = dynamic_cast<const ContinuousBoosterData*>(Data());
  return d ? d->Duration : 0.0f;
}

void ContinuousBooster::DoTick(float deltaTime) {
  if (!IsActivated()) return;
  // With Duration 5 and ticks of 2 s the time goes 2, 4, 6, and the fourth tick deactivates.
  if (IsWorking()) currentDuration_ += deltaTime;
  else Deactivate();
}

}  // namespace kf
