// The floor both process benchmarks measure against: an empty SDL + OpenGL 3.3
// core window at 1280x720 that clears and swaps `frames` frames, then closes.
// `onFirstFrame` runs right after the first swap (the start benchmark times it).
#pragma once

#include <SDL.h>

#include <functional>

namespace kf::bench {

inline int RunEmptyWindow(int frames, const std::function<void()>& onFirstFrame = {}) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* w = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!w) return 1;
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) return 1;
  using ClearColorFn = void (*)(float, float, float, float);
  using ClearFn = void (*)(unsigned);
  auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
  for (int frame = 0; frame < frames; ++frame) {
    if (clearColor && clear) {
      clearColor(0.1f, 0.1f, 0.2f, 1);
      clear(0x00004000);  // GL_COLOR_BUFFER_BIT
    }
    SDL_GL_SwapWindow(w);
    if (frame == 0 && onFirstFrame) onFirstFrame();
  }
  SDL_GL_DeleteContext(c);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

}  // namespace kf::bench
