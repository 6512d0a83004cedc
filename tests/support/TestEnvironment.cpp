// Every test executable runs headless: no display, no sound device. Set before
// main so that SDL and OpenAL see it however the test was started.
#include <cstdlib>
#include <initializer_list>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace {
const bool kHeadless = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
#if defined(__SANITIZE_ADDRESS__)
  // The GL driver keeps allocations for the life of the process and is unloaded
  // when SDL quits, which leaves the leak checker with nameless stacks. Holding
  // the driver libraries loaded keeps their names, so the suppressions below
  // can tell the driver's allocations from ours.
  for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                          "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
  return true;
}();
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Allocations the system's graphics, font and sound libraries keep until exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL\nleak:libGLX\nleak:libGL.so\nleak:libglapi\nleak:_dri.so\nleak:libgallium\nleak:libLLVM\n"
         "leak:libdrm\nleak:libgbm\nleak:libfontconfig\nleak:libopenal\nleak:libdbus\n";
}
#endif
