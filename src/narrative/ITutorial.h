#pragma once
// The first-time tutorial, as the hero asks whether it is still due.
namespace kf {

class ITutorial {
 public:
  // True while the tutorial has not been completed ("NeedFTUE").
  virtual bool NeedFTUE() const = 0;

 protected:
  ~ITutorial() = default;
};

}  // namespace kf
