/*
 * Opens an SDL window with an OpenGL context and turns SDL events into engine input. Init decides
 * whether a window is needed at all; without one, Present and EndFrame return at once. Within a
 * frame, BeginFrame pumps events if the previous EndFrame has not, Present swaps buffers, and
 * EndFrame waits for the next frame's due time and then pumps. window_, context_ and ownsVideo_
 * record what Shutdown has to undo, so it also cleans up after an Init that stopped halfway.
 */
#include "platform/render/WindowModule.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/GlApi.h"

namespace kf {
namespace {
WindowModule* g_window = nullptr;
// About when the process started (static objects are made before main): the
// first frame's delay is measured from here, as a player waits from the tap.
const auto g_processStart = std::chrono::steady_clock::now();
// The variable exists for its initialiser, which adds the factory during static initialisation; no
// module is made until the factory is called.
const bool kRegistered = ModuleRegistry::Register("window", [] { return std::make_unique<WindowModule>(); });

bool WantsGles() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  return true;
#else
  const char* e = SDL_getenv("KF_GLES");
  return e && e[0] == '1';
#endif
}
}  // namespace

WindowModule::WindowModule() { g_window = this; }
// g_window is cleared only if it still points here, so destroying an older instance does not hide
// a newer one.
WindowModule::~WindowModule() {
  Shutdown();
  if (g_window == this) g_window = nullptr;
}
WindowModule* WindowModule::Get() { return g_window; }

bool WindowModule::Init(ModuleHost& host, const EngineOptions& options) {
  host_ = &host;
  realClock_ = host.realClock();
  // Measurements of a frame's true cost (or of memory at full speed) run unpaced.
  if (options.extra.count("uncapped")) pace = false;
  // A headless run without a screenshot only needs a screen size; window_ stays null and the frame
  // hooks have nothing to do.
  const bool needGl = !options.headless || !options.screenshotPath.empty();
  if (!needGl) {
    Screen::SetSize(options.width, options.height);
    return true;
  }
  // The game is played in landscape only (phones rotate between the two).
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // Stops SDL from inventing mouse events for touches and touches for the mouse, which would
  // report one press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("window: cannot start SDL video: ", SDL_GetError(),
               options.headless ? " (a headless screenshot needs SDL_VIDEODRIVER=offscreen)" : "");
    return false;
  }
  // Set before the later steps that can fail, so Shutdown still balances the SDL_InitSubSystem
  // call.
  ownsVideo_ = true;

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.headless) flags |= SDL_WINDOW_HIDDEN;
  else flags |= SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  if (options.fullscreen && !options.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // Desktop core 3.3 first (unless the platform wants ES), then ES 3.0.
  const bool esFirst = WantsGles();
  for (int attempt = 0; attempt < 2 && !context_; ++attempt) {
    // With esFirst false, attempt 0 gives es = false (core 3.3) and attempt 1 gives es = true (ES
    // 3.0); with esFirst true the order is reversed.
    const bool es = (attempt == 0) == esFirst;
    // SDL reads these attributes when it creates the window and the context, so they are set
    // before both, and reset so nothing carries over from the first attempt.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (!window_) {
      window_ = SDL_CreateWindow("Kestrel Fall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, flags);
      if (!window_) {
        Log::Error("window: cannot open a ", options.width, "x", options.height, " OpenGL window: ", SDL_GetError());
        return false;
      }
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      gles_ = es;
    } else if (attempt == 0) {
      Log::Info("window: no ", es ? "OpenGL ES 3.0" : "OpenGL 3.3 core", " context (", SDL_GetError(), "), trying ",
                es ? "OpenGL 3.3 core" : "OpenGL ES 3.0");
      // Some drivers need a fresh window for another context kind.
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
  }
  if (!context_) {
    Log::Error("window: cannot start OpenGL: neither an OpenGL 3.3 core nor an OpenGL ES 3.0 context could be made (",
               SDL_GetError(), ")");
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  const char* missing = nullptr;
  // Runs after the context is made current, because function lookup can depend on it. On failure
  // context_ is cleared so that hasGl() reports false.
  if (!Gl().Load(gles_, &missing)) {
    Log::Error("window: the OpenGL context lacks ", missing ? missing : "a needed function");
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    return false;
  }
  // Vsync where it works; the frame pacing below covers where it does not.
  SDL_GL_SetSwapInterval(realClock_ && pace ? 1 : 0);
  Log::Info("window: ", reinterpret_cast<const char*>(Gl().GetString(GL_VERSION)), " on ",
            reinterpret_cast<const char*>(Gl().GetString(GL_RENDERER)));
  UpdateDrawableSize();
  return true;
}

// Releases in reverse order of creation: context, window, then the subsystem. Each handle is
// cleared once released, so the destructor can call this again after an explicit shutdown.
void WindowModule::Shutdown() {
  if (context_) {
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  // Drops the loaded function pointers, which belonged to the context just deleted.
  Gl() = GlApi{};
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    ownsVideo_ = false;
  }
}

void WindowModule::UpdateDrawableSize() {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // A zero size is ignored, so the last usable size stays in force, and Screen is told only of
  // real changes.
  if (w > 0 && h > 0 && (w != drawW_ || h != drawH_)) {
    drawW_ = w;
    drawH_ = h;
    Screen::SetSize(w, h);
  }
}

void WindowModule::BeginFrame() {
  // Events are normally taken at the end of the previous frame (after the
  // pacing wait), so the input stage of this frame already has them.
  if (!pumped_) PumpEvents();
  // Cleared so that a frame not preceded by EndFrame, such as the first, pumps its own events.
  pumped_ = false;
}

void WindowModule::PumpEvents() {
  if (!window_) return;
  UpdateDrawableSize();
  int winW = 0, winH = 0;
  SDL_GetWindowSize(window_, &winW, &winH);
  // Mouse positions come in window units, which differ from pixels on high-DPI displays. For a
  // 1280x720 window with a 2560x1440 drawable both factors are 2, and a click at (100, 50) becomes
  // (200, 1340).
  const float sx = winW > 0 ? static_cast<float>(drawW_) / winW : 1.0f;
  const float sy = winH > 0 ? static_cast<float>(drawH_) / winH : 1.0f;
  // Window pixels (top-left origin) -> drawable pixels, bottom-left origin.
  auto toScreen = [&](float x, float y) { return glm::vec2(x * sx, static_cast<float>(drawH_) - y * sy); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    InputEvent ie;
    switch (e.type) {
      case SDL_QUIT:
        ie.type = InputEvent::Type::Quit;
        Input::Push(ie);
        if (host_) host_->RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          ie.type = InputEvent::Type::Quit;
          Input::Push(ie);
          if (host_) host_->RequestQuit();
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          UpdateDrawableSize();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          if (host_) host_->SetApplicationFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        if (host_) host_->SetApplicationPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        if (host_) host_->SetApplicationPaused(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL derives from touch are skipped, as the finger cases report them;
        // buttons other than the left are ignored.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        ie.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        ie.position = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        Input::Push(ie);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        ie.type = InputEvent::Type::PointerMove;
        ie.position = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        Input::Push(ie);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        ie.type = e.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
                  : e.type == SDL_FINGERUP   ? InputEvent::Type::TouchUp
                                             : InputEvent::Type::TouchMove;
        // Finger coordinates are already fractions of the window, so they scale by the drawable
        // size alone: y = 0.25 on a 720-pixel-high drawable gives 540 from the bottom.
        ie.position = glm::vec2(e.tfinger.x * drawW_, (1.0f - e.tfinger.y) * drawH_);
        ie.finger = FingerSlot(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
        if (ie.finger < 0) break;  // a finger we never saw go down
        Input::Push(ie);
        // Released only after the event is pushed, since the TouchUp must still carry the finger's
        // slot.
        if (e.type == SDL_FINGERUP) ReleaseFinger(static_cast<long long>(e.tfinger.fingerId));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat is dropped, so a held key gives one KeyDown until it is released.
        if (e.key.repeat) break;
        ie.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        ie.key = SDL_GetKeyName(e.key.keysym.sym);
        if (!ie.key.empty()) Input::Push(ie);
        break;
      default: break;
    }
  }
}

// SDL's finger ids are arbitrary; the game counts touches from 0, and the
// first finger down is the mouse. Each finger gets the lowest free slot.
int WindowModule::FingerSlot(long long id, bool down) {
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == id) return static_cast<int>(i);
  if (!down) return -1;
  // Fingers 7 and 9 take slots 0 and 1; if 7 lifts, the next finger to land gets slot 0 while 9
  // keeps slot 1.
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == kNoFinger) {
      fingers_[i] = id;
      return static_cast<int>(i);
    }
  fingers_.push_back(id);
  return static_cast<int>(fingers_.size() - 1);
}

void WindowModule::ReleaseFinger(long long id) {
  // The slot is marked free rather than erased, because erasing would shift the slots of fingers
  // still down.
  for (auto& f : fingers_)
    if (f == id) f = kNoFinger;
}

void WindowModule::Present() {
  if (!window_) return;
  SDL_GL_SwapWindow(window_);
  if (!shownFirst_) {
    shownFirst_ = true;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_processStart).count();
    Log::Info("window: first frame shown ", static_cast<int>(ms + 0.5), " ms after start");
  }
}

void WindowModule::EndFrame() {
  if (!window_) return;
  if (realClock_ && pace) {
    // About 60 frames per second, measured from frame start to frame start.
    using clock = std::chrono::steady_clock;
    const double now = std::chrono::duration<double>(clock::now().time_since_epoch()).count();
    const double period = 1.0 / 60.0;
    // With 5 ms of work since the last due time, the next is 16.7 ms after that one and the wait
    // is 11.7 ms. After 20 ms of work the schedule restarts from now, so missed frames are not
    // made up in a burst.
    if (nextFrameAt_ <= 0 || now - nextFrameAt_ > period) nextFrameAt_ = now;  // behind: start over
    nextFrameAt_ += period;
    const double wait = nextFrameAt_ - now;
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  // Pumped after the sleep, so input that arrived during the wait reaches the next frame.
  PumpEvents();
  pumped_ = true;
}

}  // namespace kf
