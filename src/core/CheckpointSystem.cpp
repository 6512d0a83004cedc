/*
 * Follows the hero along an ordered list of checkpoints. Start subscribes to them, and an event
 * then updates the level statistics, the current and next checkpoint and analytics, in that order.
 */
#include "core/CheckpointSystem.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "core/GameHandler.h"
#include "services/IAnalytics.h"

namespace kf {

KF_REGISTER_COMPONENT(CheckpointSystem);

void CheckpointSystem::Describe(FieldVisitor& f) { f("_checkpoints", _checkpoints); }

void CheckpointSystem::Awake() { analytics_ = Services().Ref<IAnalytics>(); }

void CheckpointSystem::Start() {
  for (auto& c : _checkpoints)
    if (c) {
      // Removing first keeps one subscription per checkpoint, even if the list names it twice.
      c->Reached.Remove(this, &CheckpointSystem::OnReached);
      c->Reached.Add(this, &CheckpointSystem::OnReached);
    }
  if (_checkpoints.empty()) Log::Warning("CheckpointSystem on \"", gameObject().name, "\" has no checkpoints");
  nextCheckpoint_ = _checkpoints.empty() ? Ref<Checkpoint>() : _checkpoints.front();
}

void CheckpointSystem::OnDestroy() {
  for (auto& c : _checkpoints)
    if (c) c->Reached.RemoveReceiver(this);
}

void CheckpointSystem::OnReached(Checkpoint* checkpoint) {
  if (!checkpoint) return;
  if (GameHandler* gh = GameHandler::Singleton) {
    std::vector<int>& reached = gh->LevelFinishStats()->ReachedCheckpoints();
    if (std::find(reached.begin(), reached.end(), checkpoint->Id()) == reached.end()) reached.push_back(checkpoint->Id());
  }
  currCheckpoint_ = checkpoint;
  // Cleared first, so the last checkpoint, or one missing from the list, leaves no next one. In a
  // list of 3, reaching index 1 selects index 2, and reaching index 2 selects none.
  nextCheckpoint_ = Ref<Checkpoint>();
  for (std::size_t i = 0; i < _checkpoints.size(); ++i)
    if (_checkpoints[i].get() == checkpoint) {
      if (i + 1 < _checkpoints.size()) nextCheckpoint_ = _checkpoints[i + 1];
      break;
    }
  if (IAnalytics* a = analytics_.get()) a->ReportCheckpoint(checkpoint->Id());
}

}  // namespace kf
