#pragma once
// Leak-checker settings for the sanitizer builds. Include this header in
// exactly one source file of an executable (the game's main, the tests'
// environment): it defines the suppressions and, before main, holds the GL
// driver libraries loaded. Without it an ASan build of the game exits 1 on a
// --screenshot run from allocations inside the GL driver.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace kf::sanitizer {
// The GL driver keeps allocations for the life of the process and is unloaded
// when SDL quits, which leaves the leak checker with nameless stacks. Holding
// the driver libraries loaded keeps their names, so the suppressions below can
// tell the driver's allocations from ours.
inline const bool kDriversHeld = [] {
  for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                          "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  return true;
}();
}  // namespace kf::sanitizer

// Allocations the system's graphics, font and sound libraries keep until exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL\nleak:libGLX\nleak:libGL.so\nleak:libglapi\nleak:_dri.so\nleak:libgallium\nleak:libLLVM\n"
         "leak:libdrm\nleak:libgbm\nleak:libfontconfig\nleak:libopenal\nleak:libdbus\n";
}
#endif
