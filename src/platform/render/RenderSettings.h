#pragma once
// The scene's fog, sky and ambient light. A RenderSettings component in a
// scene supplies them while it is enabled (the last enabled wins); the static
// setters change the values in effect at run time (the level sets the fog
// colour, a colour scheme swaps the sky material), and with no component they
// change the engine's defaults.
#include <memory>

#include <glm/glm.hpp>

#include "platform/assets/Asset.h"
#include "platform/render/Material.h"
#include "platform/render/RenderBackend.h"
#include "platform/scene/Component.h"

namespace kf {

struct RenderSettingsData {
  bool fog = true;
  FogMode fogMode = FogMode::Linear;
  glm::vec4 fogColor{0.72f, 0.8f, 0.9f, 1.0f};
  float fogStartDistance = 20.0f;
  float fogEndDistance = 90.0f;
  float fogDensity = 0.02f;
  AssetRef<Material> skybox;  // shader "sky"; null: the camera's background colour
  glm::vec4 ambientSkyColor{0.62f, 0.68f, 0.8f, 1.0f};
  glm::vec4 ambientGroundColor{0.36f, 0.32f, 0.3f, 1.0f};
  float ambientIntensity = 0.65f;
  bool shadows = true;
  float shadowStrength = 0.75f;  // 0: no darkening, 1: shadowed areas get ambient light only
  float shadowDistance = 30.0f;  // from the camera, in world units: nearer is sharper
  int shadowResolution = 1024;

  void Describe(FieldVisitor& f);
};

class RenderSettings final : public Component {
 public:
  RenderSettingsData settings;

  void Describe(FieldVisitor& f) override { settings.Describe(f); }
  void OnEnable() override;
  void OnDisable() override;
  ~RenderSettings() override;

  // The values in effect.
  static const RenderSettingsData& Current();
  static RenderSettingsData& Mutable();
  static glm::vec4 fogColor() { return Current().fogColor; }
  static void SetFogColor(const glm::vec4& c) { Mutable().fogColor = c; }
  static bool fogEnabled() { return Current().fog; }
  static void SetFog(bool on) { Mutable().fog = on; }
  static Material* skybox() { return Current().skybox.get(); }
  static void SetSkybox(std::shared_ptr<Material> m) { Mutable().skybox = AssetRef<Material>(std::move(m)); }
  static void SetSkybox(const AssetRef<Material>& m) { Mutable().skybox = m; }
  // Back to the built-in defaults (tests).
  static void ResetDefaults();
};

}  // namespace kf

KF_ENUM_NAMES(kf::FogMode, "Linear", "Exponential", "ExponentialSquared")
