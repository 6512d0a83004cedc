#pragma once
// The frame counter of the developer overlay: "FPS: " and the frames counted
// in the last second of real time, once a second.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Stopwatch.h"

namespace kf {

class Text;

class DiagnosticUI final : public Component {
 public:
  Ref<Text> fpsText;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  int count() const { return count_; }

 private:
  Stopwatch timer_;
  int count_ = 0;
};

}  // namespace kf
