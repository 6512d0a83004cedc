/*
 * Turns JSON text into the one settings object that physics code shares, and answers which of the
 * 32 layers collide. ReadJson fills a local object and copies it over `this` only once every
 * member is accepted. Get builds the shared object on its first call, and Reload assigns into that
 * same object, so references handed out earlier stay valid and see the new values.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/assets/JsonFile.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/Asset.h"
#include "platform/log/Log.h"
#include "platform/scene/Layers.h"
#include "platform/storage/Files.h"

namespace kf {
namespace {

// All three elements are checked before `out` is written, so a refusal leaves it unchanged.
bool ReadVec3(const Json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (!j[i].is_number()) return false;
  out = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  return true;
}

// Takes a number from 0 to 31 or a known layer name. Anything else sets `error` and returns -1.
int LayerOf(const Json& j, std::string& error) {
  if (j.is_number_integer()) {
    const int l = j.get<int>();
    if (l >= 0 && l < 32) return l;
  } else if (j.is_string()) {
    const int l = Layers::NameToLayer(j.get<std::string>());
    if (l >= 0) return l;
  }
  error = "unknown layer " + j.dump();
  return -1;
}

}  // namespace

// All bits set: until told otherwise each layer collides with every layer, itself included.
PhysicsSettings::PhysicsSettings() { collides.fill(0xffffffffu); }

bool PhysicsSettings::LayersCollide(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (collides[a] >> b) & 1u;
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (collide) {
    // Both rows change together to keep the matrix symmetric: for layers 3 and 5, bit 5 of row 3
    // and bit 3 of row 5.
    collides[a] |= 1u << b;
    collides[b] |= 1u << a;
  } else {
    collides[a] &= ~(1u << b);
    collides[b] &= ~(1u << a);
  }
}

bool PhysicsSettings::ReadJson(const std::string& text, std::string& error) {
  const auto parsed = ParseJson(text, "the physics settings", error);
  if (!parsed) return false;
  const Json& j = *parsed;
  // Starts from the defaults, not from the current values, so a member missing from the text goes
  // back to its default.
  PhysicsSettings s;
  for (auto& [key, v] : j.items()) {
    if (key == "gravity") {
      if (!ReadVec3(v, s.gravity)) error = "\"gravity\" must be [x, y, z]";
    } else if (key == "bounceThreshold" && v.is_number()) {
      s.bounceThreshold = std::max(0.0f, v.get<float>());
    } else if (key == "queriesHitTriggers" && v.is_boolean()) {
      s.queriesHitTriggers = v.get<bool>();
    } else if (key == "solverIterations" && v.is_number_integer()) {
      // Out-of-range numbers are pulled in, not refused: 0 becomes 1 and 500 becomes 100.
      s.solverIterations = std::clamp(v.get<int>(), 1, 100);
    } else if (key == "sleepLinearVelocity" && v.is_number()) {
      s.sleepLinearVelocity = std::max(0.0f, v.get<float>());
    } else if (key == "sleepAngularVelocity" && v.is_number()) {
      s.sleepAngularVelocity = std::max(0.0f, v.get<float>());
    } else if (key == "ignoreCollisions" && v.is_array()) {
      // Pairs of layers (names or numbers) that pass through each other.
      for (auto& pair : v) {
        if (!pair.is_array() || pair.size() != 2) {
          error = "\"ignoreCollisions\" entries must be [layerA, layerB]";
          break;
        }
        const int a = LayerOf(pair[0], error), b = LayerOf(pair[1], error);
        // Leaves only the pair loop; the `error` LayerOf has set makes the check below fail the
        // whole read.
        if (a < 0 || b < 0) break;
        s.SetLayersCollide(a, b, false);
      }
    } else if (key.rfind("//", 0) == 0) {  // "//..." members are comments, as in every asset
    } else {
      // Also reached by a known key whose value has the wrong type, because the type is part of
      // each condition above.
      error = "unknown or mistyped member \"" + key + "\"";
    }
    // `error` doubles as the failure flag, so it must be empty when the call begins.
    if (!error.empty()) return false;
  }
  *this = s;
  return true;
}

PhysicsSettings& PhysicsSettings::Get() {
  // Runs once. If the asset root is still empty at that moment, the defaults stay until Reload.
  static PhysicsSettings s = [] {
    PhysicsSettings d;
    const std::string path = AssetDatabase::Root() + "/project/physics.json";
    if (AssetDatabase::Root().empty() || !Files::Exists(path)) return d;
    std::string error;
    auto text = Files::ReadAll(path);
    if (!text || !d.ReadJson(*text, error))
      Log::Error("physics settings ", path, " are broken (", text ? error : "cannot read",
                 "): the defaults are used");
    return d;
  }();
  return s;
}

void PhysicsSettings::Reload() {
  PhysicsSettings d;
  const std::string path = AssetDatabase::Root() + "/project/physics.json";
  std::string error;
  if (!AssetDatabase::Root().empty() && Files::Exists(path)) {
    auto text = Files::ReadAll(path);
    if (!text || !d.ReadJson(*text, error))
      Log::Error("physics settings ", path, " are broken (", text ? error : "cannot read",
                 "): the defaults are used");
  }
  Get() = d;
}

}  // namespace kf
