/*
 * Builds the primitive shapes in code and hands them out by name. Mesh::Primitive normalises name
 * and parameter, looks in a static cache and on a miss runs a generator, hanging coarser meshes on
 * curved shapes as lowDetail and shadowProxy. The generators append grids and discs of vertices,
 * then finish with FixWinding, which orients triangles by their normals and calls Changed for the
 * bounds and version. Code that edits vertices after that has to call Changed again. Cached meshes
 * are shared between callers, so they go out as const.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include <glm/gtc/constants.hpp>

#include "platform/render/GpuResources.h"

namespace kf {

Mesh::~Mesh() {
  // Handle 0 means there is nothing to release. The context goes along because a handle has
  // meaning only in the GL context that made it.
  if (gpuHandle) GpuResources::ReleaseMesh(gpuHandle, gpuContext);
}

// The vertex and index vectors are public and nothing watches them, so bounds() and version() stay
// stale after an edit until this runs. An empty mesh gets default bounds, but its version still
// moves on.
void Mesh::Changed() {
  ++version_;
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex, not from zero, keeps the origin out of the bounds of a mesh that
  // lies away from it.
  glm::vec3 lo = vertices[0].position, hi = vertices[0].position;
  for (auto& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, which a signed char holds for
  // non-ASCII bytes; hence the cast.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every triangle ends up with cross(b - a, c - a) along its vertices' normals,
// which is clockwise seen from outside in our left-handed space. Generators
// below then need not care about winding.
void FixWinding(Mesh& m) {
  // Writing the test as i + 2 < size avoids unsigned wrap-around on an empty list and leaves out
  // an incomplete last triangle.
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    // Swapping two corners reverses the cross product. Quad's first triangle has edges (1,0,0) and
    // (1,1,0), so n is (0,0,1); against three normals of (0,0,-1) the dot is -3 and the triangle
    // is flipped. One without area gives 0 and stays as it is.
    if (glm::dot(n, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
  m.Changed();
}

// The corners must go round the quad in order, either way; the two triangles share the diagonal
// a-c.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A grid of (cols+1) x (rows+1) vertices from a function of (u, v) in [0,1]^2.
template <class F>
void AddGrid(Mesh& m, int cols, int rows, F&& f) {
  // Taken before any vertex is added, so that several grids can go into one mesh, as Box does with
  // its six faces. Both cols and rows must be at least 1, since they are divisors below.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      MeshVertex v = f(static_cast<float>(c) / cols, static_cast<float>(r) / rows);
      m.vertices.push_back(v);
    }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // A row holds cols + 1 vertices, which is the stride. For a 1x1 grid starting at vertex 4,
      // the quad is 4, 5, 7, 6.
      const std::uint32_t i0 = base + r * (cols + 1) + c;
      AddQuad(m, i0, i0 + 1, i0 + cols + 2, i0 + cols + 1);
    }
}

void AddDisc(Mesh& m, float y, float radius, int segments, float ny) {
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
  // The first rim point is repeated at the end, so the last triangle needs no wrap-around: with 6
  // segments it uses centre + 6 and centre + 7.
  for (int i = 0; i <= segments; ++i) {
    const float a = glm::two_pi<float>() * i / segments;
    const float x = std::cos(a), z = std::sin(a);
    m.vertices.push_back({{x * radius, y, z * radius}, {0, ny, 0}, {0.5f + x * 0.5f, 0.5f + z * 0.5f}});
  }
  for (int i = 0; i < segments; ++i) m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
}

}  // namespace

namespace primitives {

std::shared_ptr<Mesh> Box() {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Each face gets four vertices of its own, 24 in all, because a corner shared by three faces
  // could hold only one normal and the edges would shade as if round.
  for (const auto& normal : n) {
    // Two axes spanning the face.
    const glm::vec3 u = std::abs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::normalize(glm::cross(glm::vec3(0, 1, 0), normal));
    // For the two faces along y, crossing with the up axis would give a zero vector that cannot be
    // normalised, which is why u is the x axis there.
    const glm::vec3 w = glm::cross(normal, u);
    AddGrid(*m, 1, 1, [&](float s, float t) {
      MeshVertex v;
      v.position = normal * 0.5f + u * (s - 0.5f) + w * (t - 0.5f);
      v.normal = normal;
      v.uv = {s, t};
      return v;
    });
  }
  FixWinding(*m);
  return m;
}

std::shared_ptr<Mesh> Sphere(int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  // s runs round the y axis and t from the bottom pole to the top. The columns at s = 0 and s = 1
  // coincide in space but differ in uv, so a texture closes at the seam instead of running
  // backwards through the last column.
  AddGrid(*m, segments, rings, [](float s, float t) {
    const float theta = s * glm::two_pi<float>();
    const float phi = (t - 0.5f) * glm::pi<float>();
    const glm::vec3 d(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
    return MeshVertex{d * 0.5f, d, {s, t}};
  });
  FixWinding(*m);
  return m;
}

std::shared_ptr<Mesh> Capsule(int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "Capsule";
  // A sphere split at the equator, its halves pushed 0.5 up and down; the
  // equator row is doubled so the straight middle band gets its own quads.
  const int rows = rings * 2 + 1;
  AddGrid(*m, segments, rows, [&](float s, float t) {
    // Recovers the row number from t. Rounding matters: t * rows can land just under a whole
    // number, and truncating would then pick the row below.
    const int r = static_cast<int>(std::lround(t * rows));
    const bool upper = r > rings;
    // With 4 rings there are rows 0 to 9; rows 4 and 5 both give k = 4, the equator, at y = -0.5
    // and y = 0.5.
    const int k = upper ? r - 1 : r;  // 0..2*rings along the sphere
    const float phi = (static_cast<float>(k) / (2 * rings) - 0.5f) * glm::pi<float>();
    const float theta = s * glm::two_pi<float>();
    const glm::vec3 d(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
    const glm::vec3 p = d * 0.5f + glm::vec3(0, upper ? 0.5f : -0.5f, 0);
    return MeshVertex{p, d, {s, (p.y + 1.0f) * 0.5f}};
  });
  FixWinding(*m);
  return m;
}

std::shared_ptr<Mesh> Cylinder(int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  AddGrid(*m, segments, 1, [](float s, float t) {
    const float a = s * glm::two_pi<float>();
    const glm::vec3 d(std::cos(a), 0, std::sin(a));
    return MeshVertex{d * 0.5f + glm::vec3(0, t * 2 - 1, 0), d, {s, t}};
  });
  // The caps bring their own rim vertices, facing straight up or down, so the edge against the
  // side stays sharp.
  AddDisc(*m, 1, 0.5f, segments, 1);
  AddDisc(*m, -1, 0.5f, segments, -1);
  FixWinding(*m);
  return m;
}

std::shared_ptr<Mesh> Cone(int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cone";
  const float slope = 0.5f;  // radius over height
  AddGrid(*m, segments, 1, [&](float s, float t) {
    const float a = s * glm::two_pi<float>();
    const glm::vec3 d(std::cos(a), 0, std::sin(a));
    // The side falls 1 while it widens by 0.5, so (1, 0.5) in radial and y direction is
    // perpendicular to it.
    const glm::vec3 n = glm::normalize(glm::vec3(d.x, slope, d.z));
    // At t = 1 the radius is 0 and the top row collapses into the tip, each vertex keeping its own
    // column's normal. One triangle of each side quad therefore has no area.
    const float r = 0.5f * (1 - t);
    return MeshVertex{d * r + glm::vec3(0, t - 0.5f, 0), n, {s, t}};
  });
  AddDisc(*m, -0.5f, 0.5f, segments, -1);
  FixWinding(*m);
  return m;
}

std::shared_ptr<Mesh> Plane() {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  AddGrid(*m, 1, 1, [](float s, float t) { return MeshVertex{{(s - 0.5f) * 10, 0, (t - 0.5f) * 10}, {0, 1, 0}, {s, t}}; });
  FixWinding(*m);
  return m;
}

std::shared_ptr<Mesh> Quad() {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  AddGrid(*m, 1, 1, [](float s, float t) { return MeshVertex{{s - 0.5f, t - 0.5f, 0}, {0, 0, -1}, {s, t}}; });
  FixWinding(*m);
  return m;
}

std::shared_ptr<Mesh> RoundedBox(float radius, int cornerSegments) {
  auto m = std::make_shared<Mesh>();
  m->name = "RoundedBox";
  // Beyond 0.5 the inner box would have a negative size and the clamp to it below would have
  // crossed limits.
  const float r = std::clamp(radius, 0.0f, 0.5f);
  const float inner = 0.5f - r;
  // Grid coordinates along a face edge: the rounded band, the flat middle, the band.
  std::vector<float> ticks;
  // Cosine spacing sets the ticks closer together towards the outer edge. For r = 0.1 and 2 corner
  // segments they are -0.5, -0.471, -0.4, 0.4, 0.471, 0.5. cornerSegments must be at least 1, as
  // it divides here.
  for (int k = 0; k <= cornerSegments; ++k) ticks.push_back(-0.5f + r * (1 - std::cos(glm::half_pi<float>() * k / cornerSegments)));
  for (int k = cornerSegments; k >= 0; --k) ticks.push_back(0.5f - r * (1 - std::cos(glm::half_pi<float>() * k / cornerSegments)));
  const int n = static_cast<int>(ticks.size()) - 1;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& normal : normals) {
    const glm::vec3 u = std::abs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::normalize(glm::cross(glm::vec3(0, 1, 0), normal));
    const glm::vec3 w = glm::cross(normal, u);
    AddGrid(*m, n, n, [&](float s, float t) {
      const float a = ticks[static_cast<std::size_t>(std::lround(s * n))];
      const float b = ticks[static_cast<std::size_t>(std::lround(t * n))];
      const glm::vec3 p = normal * 0.5f + u * a + w * b;
      // p lies on the sharp unit cube and core is the nearest point of the inner box; the surface
      // is r away from core towards p. With r = 0.1 the cube corner (0.5, 0.5, 0.5) has its core
      // at 0.4 and ends up at about 0.458 on each axis.
      const glm::vec3 core = glm::clamp(p, glm::vec3(-inner), glm::vec3(inner));
      const glm::vec3 d = p - core;
      const float len = glm::length(d);
      // With radius 0 the core is p itself and gives no direction, so the face normal stands in
      // and a sharp box results.
      const glm::vec3 dir = len > 1e-6f ? d / len : normal;
      return MeshVertex{core + dir * r, dir, {s, t}};
    });
  }
  FixWinding(*m);
  return m;
}

}  // namespace primitives

// Keep the list in step with the branches in Primitive. The name is compared whole, so
// "RoundedBox(0.2)" is not accepted here.
bool Mesh::IsPrimitiveName(const std::string& name) {
  static const char* names[] = {"box", "cube", "sphere", "capsule", "cylinder", "cone", "plane", "quad", "roundedbox"};
  const std::string l = Lower(name);
  return std::find(std::begin(names), std::end(names), l) != std::end(names);
}

std::shared_ptr<const Mesh> Mesh::Primitive(const std::string& name, float param) {
  static std::map<std::pair<std::string, float>, std::shared_ptr<const Mesh>> cache;
  std::string l = Lower(name);
  if (l == "cube") l = "box";
  if (!std::isfinite(param)) param = -1;  // a NaN would break the cache's ordering
  // The parameter is part of the cache key, so shapes that ignore it get one fixed value;
  // otherwise each radius passed with "Sphere" would build another identical sphere.
  if (l != "roundedbox") param = -1;
  else if (param < 0) param = 0.1f;
  auto key = std::make_pair(l, param);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Each curved primitive comes in three levels of detail, chained.
  auto chain = [](std::shared_ptr<Mesh> high, std::shared_ptr<Mesh> mid, std::shared_ptr<const Mesh> low) {
    // The low level is attached first because mid is moved away on the next line. The returned
    // mesh owns the whole chain.
    mid->lowDetail = std::move(low);
    high->lowDetail = std::move(mid);
    return high;
  };
  // A polygon with its corners on a curved surface lies inside it, so the
  // coarse versions below make safe shadow proxies.
  std::shared_ptr<Mesh> m;
  if (l == "box") m = primitives::Box();
  else if (l == "sphere") {
    m = chain(primitives::Sphere(), primitives::Sphere(12, 7), primitives::Sphere(8, 5));
    m->shadowProxy = primitives::Sphere(6, 4);
  } else if (l == "capsule") {
    m = chain(primitives::Capsule(), primitives::Capsule(10, 3), primitives::Capsule(8, 2));
    m->shadowProxy = primitives::Capsule(6, 1);
  } else if (l == "cylinder") {
    m = chain(primitives::Cylinder(), primitives::Cylinder(12), primitives::Cylinder(8));
    m->shadowProxy = primitives::Cylinder(6);
  } else if (l == "cone") {
    m = chain(primitives::Cone(), primitives::Cone(12), primitives::Cone(8));
    m->shadowProxy = primitives::Cone(6);
  } else if (l == "plane") m = primitives::Plane();
  else if (l == "quad") m = primitives::Quad();
  else if (l == "roundedbox") {
    // The coarser level keeps its corners on the rounded surface (a plain box
    // would stick out at the corners and shadow the edges); the shadow proxy
    // is a box shrunk until its corners are inside too.
    m = primitives::RoundedBox(param);
    m->lowDetail = primitives::RoundedBox(param, 1);
    auto proxy = primitives::Box();
    // For radius 0.1 the factor is 0.91, which puts the proxy's corners at 0.455, just inside the
    // rounded corner at about 0.458.
    const float inner = 1.0f - 0.9f * std::clamp(param, 0.0f, 0.5f);
    for (auto& v : proxy->vertices) v.position *= inner;
    // Box already computed its bounds at full size, so they must be redone after the scaling.
    proxy->Changed();
    m->shadowProxy = proxy;
  } else return nullptr;
  // Unknown names have returned by now, so no null entry gets into the cache.
  cache[key] = m;
  return m;
}

std::shared_ptr<const Mesh> Mesh::Placeholder() { return Primitive("Box"); }

}  // namespace kf
