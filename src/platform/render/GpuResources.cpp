/*
 * Forwards texture and mesh releases to callbacks kept in one shared state. A release is dropped
 * silently unless handle and context are non-zero, the context matches the last SetReleasers call
 * and a callback is set.
 */
#include "platform/render/GpuResources.h"

namespace kf {
namespace {
struct State {
  std::uint32_t context = 0;
  std::uint32_t next = 0;
  std::function<void(std::uint32_t)> texture, mesh;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void GpuResources::ReleaseTexture(std::uint32_t handle, std::uint32_t context) {
  if (handle && context && context == S().context && S().texture) S().texture(handle);
}
void GpuResources::ReleaseMesh(std::uint32_t handle, std::uint32_t context) {
  if (handle && context && context == S().context && S().mesh) S().mesh(handle);
}
void GpuResources::SetReleasers(std::uint32_t context, std::function<void(std::uint32_t)> texture,
                                std::function<void(std::uint32_t)> mesh) {
  S().context = context;
  S().texture = std::move(texture);
  S().mesh = std::move(mesh);
}
// Increments before returning, so the first number is 1.
std::uint32_t GpuResources::NewContext() { return ++S().next; }

}  // namespace kf
