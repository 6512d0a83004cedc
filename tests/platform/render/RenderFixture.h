#pragma once
// A running engine with the window and render modules on the manual clock.
// With gpu, an offscreen OpenGL context (SDL_VIDEODRIVER=offscreen) draws for
// real and keeps the last frame readable; without, the null backend counts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WindowModule.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace kf::test {

struct RenderEngine {
  std::unique_ptr<Engine> engine;
  RenderModule* render = nullptr;
  WindowModule* window = nullptr;
  bool ok = false;

  explicit RenderEngine(bool gpu, int width = 320, int height = 180) {
    RenderSettings::ResetDefaults();
    engine = std::make_unique<Engine>();
    EngineOptions o;
    o.headless = !gpu;
    o.width = width;
    o.height = height;
    o.extra.emplace("keepFrames", "1");  // (operator[] with a literal trips GCC 12's -Wrestrict at -O3)
    engine->SetOptions(o);
    Screen::SetSize(width, height);
    auto w = std::make_unique<WindowModule>();
    window = w.get();
    auto r = std::make_unique<RenderModule>();
    render = r.get();
    ok = engine->AddModule(std::move(w)) && engine->AddModule(std::move(r));
    engine->scenes().ResetActive("RenderTest");
    // The engine's first frame has no duration: run it, so tests start on a moving clock.
    engine->Step();
  }
  ~RenderEngine() {
    engine.reset();
    RenderSettings::ResetDefaults();
  }
  Scene& scene() { return engine->scenes().active(); }

  Camera* AddCamera(const glm::vec3& pos, const glm::vec3& euler = glm::vec3(0), float fov = 60) {
    GameObject* go = scene().CreateObject("Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(euler);
    auto* c = go->AddComponent<Camera>();
    c->fieldOfView = fov;
    return c;
  }
  MeshRenderer* AddBox(const glm::vec3& pos, std::shared_ptr<Material> m, const glm::vec3& scale = glm::vec3(1),
                       const char* mesh = "Box") {
    GameObject* go = scene().CreateObject("Box");
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = MeshRef::FromName(mesh);
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  // Renders one frame and returns its pixels (rows top to bottom).
  std::vector<std::uint8_t> Frame(int* w = nullptr, int* h = nullptr) {
    engine->Step();
    std::vector<std::uint8_t> px;
    int fw = 0, fh = 0;
    render->ReadLastFrame(px, fw, fh);
    if (w) *w = fw;
    if (h) *h = fh;
    return px;
  }
};

inline glm::ivec4 PixelAt(const std::vector<std::uint8_t>& px, int width, int x, int yFromTop) {
  const std::size_t i = (static_cast<std::size_t>(yFromTop) * width + x) * 4;
  return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

}  // namespace kf::test
