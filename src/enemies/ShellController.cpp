#include "enemies/ShellController.h"

#include <algorithm>
#include <cmath>

#include "enemies/Shell.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace kf {

KF_REGISTER_COMPONENT(ShellController);

void ShellController::Awake() {
  shells_.reserve(50);
  // Seeded by the frame the stage was made on: a scripted (headless) session
  // replays exactly, while real play differs from try to try.
  random_.seed(0x5be11u ^ static_cast<unsigned>(Time::frameCount()));
}

void ShellController::Add(Shell& shell) {
  // Gone shells are dropped as new ones come, so a long stage does not grow the list without end.
  std::erase_if(shells_, [](const Ref<Shell>& s) { return !s; });
  shells_.emplace_back(&shell);
}

std::vector<IShell*> ShellController::LiveShells() const {
  std::vector<IShell*> out;
  out.reserve(shells_.size());
  for (const auto& s : shells_)
    if (Shell* p = s.get(); p && !p->gameObject().IsDestroying()) out.push_back(p);
  return out;
}

float ShellController::Random01() {
  return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(random_);
}

}  // namespace kf
