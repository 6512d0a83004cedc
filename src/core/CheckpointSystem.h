#pragma once
// The ordered checkpoints of a stage: which one was reached last and which one
// comes next (the way-finding arrow reads NextCheckpoint).
//
// What must stay true: reaching a checkpoint points NextCheckpoint at the
// entry after it in the list, even when going back to an earlier one, and
// empty after the last; statistics record each id once, analytics every entry.
#include <vector>

#include "core/Checkpoint.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class IAnalytics;

class CheckpointSystem final : public Component {
 public:
  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  const std::vector<Ref<Checkpoint>>& Checkpoints() const { return _checkpoints; }
  Checkpoint* CurrCheckpoint() const { return currCheckpoint_.get(); }
  Checkpoint* NextCheckpoint() const { return nextCheckpoint_.get(); }
  void SetNextCheckpoint(Checkpoint* c) { nextCheckpoint_ = c; }
  void SetCurrCheckpoint(Checkpoint* c) { currCheckpoint_ = c; }

  // The Reached handler.
  void OnReached(Checkpoint* checkpoint);

  std::vector<Ref<Checkpoint>> _checkpoints;

 private:
  Ref<Checkpoint> currCheckpoint_;
  Ref<Checkpoint> nextCheckpoint_;
  ServiceRef<IAnalytics> analytics_;
};

}  // namespace kf
