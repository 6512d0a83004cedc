#pragma once
// Triangle meshes on the CPU, and the primitive shapes the authored models are
// built from. Primitive sizes follow the editors our data comes from: a unit
// box, a sphere of diameter 1, a capsule and a cylinder 2 tall and 1 wide
// (along y), a cone 1 tall with a base of diameter 1, a 10x10 plane facing up,
// a 1x1 quad facing -z (towards a camera that looks along +z) and a unit
// rounded box. Triangles wind clockwise seen from outside (left-handed front
// faces).
#include "platform/scene/Bounds.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

struct MeshVertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};
  glm::vec2 uv{0};  // v up: (0,0) is the image's bottom-left
};


class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  // Recomputes bounds and marks the mesh for upload.
  void Changed();
  const Bounds& bounds() const { return bounds_; }
  std::uint64_t version() const { return version_; }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  // A primitive by name ("Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane",
  // "Quad", "RoundedBox"; case-insensitive), shared and cached. `param` shapes
  // the rounded box (corner radius, 0..0.5; default 0.1). Null for an unknown name.
  static std::shared_ptr<const Mesh> Primitive(const std::string& name, float param = -1.0f);
  static bool IsPrimitiveName(const std::string& name);
  // The placeholder drawn for a missing mesh: a box.
  static std::shared_ptr<const Mesh> Placeholder();

  // A coarser version drawn where the mesh covers few pixels (primitives have
  // one); a software rasteriser pays per triangle, however small.
  std::shared_ptr<const Mesh> lowDetail;
  // What the shadow pass draws instead (primitives have one): fewer triangles,
  // and lying inside the mesh, so it never shadows the mesh's own surface.
  std::shared_ptr<const Mesh> shadowProxy;

  // Backend bookkeeping.
  mutable std::uint32_t gpuHandle = 0;
  mutable std::uint64_t gpuVersion = 0;
  mutable std::uint32_t gpuContext = 0;  // which GL context the handle belongs to

 private:
  Bounds bounds_;
  std::uint64_t version_ = 1;
};

namespace primitives {
std::shared_ptr<Mesh> Box();
std::shared_ptr<Mesh> Sphere(int segments = 16, int rings = 10);
std::shared_ptr<Mesh> Capsule(int segments = 14, int rings = 4);
std::shared_ptr<Mesh> Cylinder(int segments = 16);
std::shared_ptr<Mesh> Cone(int segments = 16);
std::shared_ptr<Mesh> Plane();
std::shared_ptr<Mesh> Quad();
std::shared_ptr<Mesh> RoundedBox(float radius, int cornerSegments = 2);
}  // namespace primitives

}  // namespace kf
