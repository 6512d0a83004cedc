#pragma once
// Project-wide physics settings: gravity, the layer collision matrix and the
// solver's tuning. Read once from assets/project/physics.json; a missing file
// keeps the defaults, a broken one is logged and keeps the defaults.
#include <array>
#include <cstdint>
#include <string>

#include "platform/scene/Transform.h"

namespace kf {

class PhysicsSettings {
 public:
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  // Relative speeds below this do not bounce (a resting body would jitter otherwise).
  float bounceThreshold = 2.0f;
  bool queriesHitTriggers = true;
  int solverIterations = 10;
  // Bodies slower than these for two seconds go to sleep.
  float sleepLinearVelocity = 0.1f;
  float sleepAngularVelocity = 0.1f;

  // Row `layer` holds the layers it collides with; symmetric.
  std::array<std::uint32_t, 32> collides{};

  PhysicsSettings();
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  std::uint32_t MaskFor(int layer) const { return layer >= 0 && layer < 32 ? collides[layer] : 0u; }

  // Parses the JSON text; false (with the reason) when it does not fit, leaving `this` unchanged.
  bool ReadJson(const std::string& text, std::string& error);

  // The settings in force. Loaded from the assets folder on first use.
  static PhysicsSettings& Get();
  // Re-reads the asset (tests, or after the assets folder changed).
  static void Reload();
};

}  // namespace kf
