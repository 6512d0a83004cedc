#pragma once
// The drag-to-aim hint shown when control passes to the player.
namespace kf {

class IAimHint {
 public:
  virtual void Show() = 0;
  // Hides after `delay` seconds of real time (0: at once).
  virtual void Hide(float delay) = 0;

 protected:
  ~IAimHint() = default;
};

}  // namespace kf
