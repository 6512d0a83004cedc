#pragma once
// A stage-bound behaviour (elevators and their companions): the stage drives
// it through load, update, late update and unload, in its stageEvents order.
#include "platform/scene/Component.h"

namespace kf {

class Stage;

class StageEvent : public Component {
 public:
  Stage* stage() const { return stage_; }
  void SetStage(Stage* s) { stage_ = s; }

  void Awake() override { OnCreated(); }
  // The creation hook (empty here).
  virtual void OnCreated() {}
  virtual void CallLoadStage() {}
  virtual void CallUpdateStage() {}
  virtual void CallLateUpdateStage() {}
  virtual void CallUnLoadStage() {}

 private:
  Stage* stage_ = nullptr;
};


}  // namespace kf
