#pragma once
// The screen between stages: it shows the stage's rewards and then leads on to
// the next stage or, after the last one, to the next level.
namespace kf {

class IStageCompleteScreen {
 public:
  virtual void ShowStageComplete() = 0;

 protected:
  ~IStageCompleteScreen() = default;
};

}  // namespace kf
