#pragma once
// The stored "NeedFTUE" flag: the text "True" or "False" (read in any case),
// true when missing. It lives as long as the application, because the hero
// reads it while the level scene wakes, before any tutorial stage exists.
//
// What must stay true: a value that is neither true nor false is logged (once
// per value) and read as true, and is left in place until the tutorial
// completes; SetNeedFTUE writes the flag and flushes it at once.
#include <optional>
#include <string>

#include "narrative/ITutorial.h"

namespace kf {

class TutorialProgress final : public ITutorial {
 public:
  static constexpr const char* Key = "NeedFTUE";

  bool NeedFTUE() const override;
  void SetNeedFTUE(bool need) override;

 private:
  mutable std::optional<std::string> loggedGarbage_;
};

}  // namespace kf
