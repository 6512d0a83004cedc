#pragma once
// GPU objects outlive nothing: when a texture or mesh goes, its GPU copy is
// released through the backend that made it (none when headless).
#include <cstdint>
#include <functional>

namespace kf {

class GpuResources {
 public:
  // Handles of another (finished) context are ignored.
  static void ReleaseTexture(std::uint32_t handle, std::uint32_t context);
  static void ReleaseMesh(std::uint32_t handle, std::uint32_t context);
  // The active backend installs these with its context number; cleared when it shuts down.
  static void SetReleasers(std::uint32_t context, std::function<void(std::uint32_t)> texture,
                           std::function<void(std::uint32_t)> mesh);
  // A fresh number for a new context (never 0).
  static std::uint32_t NewContext();
};

}  // namespace kf
