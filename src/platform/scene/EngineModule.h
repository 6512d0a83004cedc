#pragma once
// How an engine service (window, renderer, physics, audio, interface) plugs into
// the frame without knowing the engine: the engine calls a module's hooks in its
// frame order and gives it a ModuleHost for the few things a module asks of it.
// Modules register a factory at static initialisation; the app creates them all.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kf {

class Scene;
class SceneSet;

struct EngineOptions {
  bool headless = false;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool dev = false;
  std::string dataDir;      // empty: the per-user folder
  std::string assetsDir;    // empty: found next to the executable or in the source tree
  std::string screenshotPath;
  std::string language;     // "en" or "ru"; empty: the device's
  std::map<std::string, std::string> extra;
};

// What a module may ask of the engine that runs it.
class ModuleHost {
 public:
  virtual const EngineOptions& options() const = 0;
  // False on the manual clock of tests and headless runs.
  virtual bool realClock() const = 0;
  virtual SceneSet& scenes() = 0;
  virtual void RequestQuit() = 0;
  virtual void SetApplicationPaused(bool paused) = 0;
  virtual void SetApplicationFocus(bool focused) = 0;

 protected:
  ~ModuleHost() = default;
};

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual const char* Name() const = 0;
  // Lower runs first in every hook.
  virtual int Order() const { return 0; }
  // False stops start-up; the module logs why.
  virtual bool Init(ModuleHost&, const EngineOptions&) { return true; }
  virtual void Shutdown() {}
  virtual void BeginFrame() {}
  virtual void FixedStep(float dt) {}
  // Once a frame after the fixed steps, ran or not; `alpha` is how far the frame has
  // gone into the next step (0..1). Physics places interpolated bodies here.
  virtual void AfterFixedSteps(float alpha) {}
  virtual void Render() {}
  // After every module has rendered, before the frame's end (destroys, a
  // scene load): the window shows the frame here, so a scene that takes long
  // to load does not hold back the picture drawn before it (the first frame).
  virtual void Present() {}
  virtual void EndFrame() {}
  virtual void OnSceneUnloading(Scene&) {}
};

class ModuleRegistry {
 public:
  using Factory = std::function<std::unique_ptr<EngineModule>()>;
  static bool Register(const std::string& name, Factory f);
  static std::vector<std::pair<std::string, Factory>> All();
};

}  // namespace kf
