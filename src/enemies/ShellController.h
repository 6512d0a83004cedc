#pragma once
// The shells of the stage: every shell joins when it is made (the hero's shield
// walks them), and the stage's random numbers for the shells' bounces come from
// here, so a replayed session bounces the same way.
//
// What must stay true: readers skip entries whose shell is gone.
#include <random>
#include <vector>

#include "enemies/IShells.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class Shell;

class ShellController final : public Component, public IShells {
 public:
  void Awake() override;
  void Add(Shell& shell);
  const std::vector<Ref<Shell>>& Shells() const { return shells_; }
  // Uniform in [0, 1], both ends included.
  float Random01();
  // The shells as the hero's shield sees them (IShells).
  std::vector<IShell*> LiveShells() const override;

 private:
  std::vector<Ref<Shell>> shells_;
  std::mt19937 random_;
};

}  // namespace kf
