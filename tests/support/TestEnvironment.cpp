// Every test executable runs headless: no display, no sound device. Set before
// main so that SDL and OpenAL see it however the test was started.
#include <cstdlib>

#include "platform/engine/SanitizerSupport.h"

namespace {
const bool kHeadless = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  return true;
}();
}  // namespace
