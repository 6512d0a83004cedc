#include "platform/render/GpuResources.h"

namespace kf {
namespace {
std::function<void(std::uint32_t)>& TexRelease() {
  static std::function<void(std::uint32_t)> f;
  return f;
}
std::function<void(std::uint32_t)>& MeshRelease() {
  static std::function<void(std::uint32_t)> f;
  return f;
}
}  // namespace

void GpuResources::ReleaseTexture(std::uint32_t handle) {
  if (handle && TexRelease()) TexRelease()(handle);
}
void GpuResources::ReleaseMesh(std::uint32_t handle) {
  if (handle && MeshRelease()) MeshRelease()(handle);
}
void GpuResources::SetReleasers(std::function<void(std::uint32_t)> texture, std::function<void(std::uint32_t)> mesh) {
  TexRelease() = std::move(texture);
  MeshRelease() = std::move(mesh);
}

}  // namespace kf
