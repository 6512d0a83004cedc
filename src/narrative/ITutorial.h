#pragma once
// Whether the first-time tutorial is still due ("NeedFTUE"), as the hero's
// inventory loading, the stage chest controller and the tutorial itself read it.
//
// What must stay true: the flag reads true until the tutorial has been
// completed (a missing or unreadable value reads true); once set false it is
// stored and flushed at once, and it never goes back on its own.
namespace kf {

class ITutorial {
 public:
  // True while the tutorial has not been completed.
  virtual bool NeedFTUE() const = 0;
  // Stores the flag and flushes it at once.
  virtual void SetNeedFTUE(bool need) = 0;

 protected:
  ~ITutorial() = default;
};

}  // namespace kf
