#pragma once
// GPU objects outlive nothing: when a texture or mesh goes, its GPU copy is
// released through the backend that made it (none when headless).
#include <cstdint>
#include <functional>

namespace kf {

class GpuResources {
 public:
  static void ReleaseTexture(std::uint32_t handle);
  static void ReleaseMesh(std::uint32_t handle);
  // The active backend installs these; cleared when it shuts down.
  static void SetReleasers(std::function<void(std::uint32_t)> texture, std::function<void(std::uint32_t)> mesh);
};

}  // namespace kf
