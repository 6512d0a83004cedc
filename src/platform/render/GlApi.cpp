/*
 * Holds the one shared table of GL function pointers and fills it by name through SDL, which needs
 * a current context; loading stops at the first lookup that returns null and reports its name.
 */
#include "platform/render/GlApi.h"

#include <SDL.h>

namespace kf {

GlApi& Gl() {
  static GlApi api;
  return api;
}

bool GlApi::Load(bool isGles, const char** missing) {
  gles = isGles;
#define KF_GL_LOAD(type, name)                                                   \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));             \
  if (!name) {                                                                   \
    if (missing) *missing = "gl" #name;                                          \
    return false;                                                                \
  }
  KF_GL_FUNCTIONS(KF_GL_LOAD)
#undef KF_GL_LOAD
  return true;
}

}  // namespace kf
