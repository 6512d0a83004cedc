/*
 * Keeps a registry of enabled cameras and converts between world, viewport and screen space.
 * Enabling adds a camera to a shared list and stamps it from a running counter; main() and
 * AllCameras() choose and order from that list. The conversions build on one another: pixelRect()
 * gives the aspect, the aspect the projection, and projection times view carries points forward.
 * Going back, screen points become viewport points, then a ray through the inverse of that same
 * product, then a world point at a chosen depth.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace kf {
KF_REGISTER_COMPONENT(Camera);

namespace {
// The list holds plain pointers and owns no camera, so each must leave it before its memory goes.
std::vector<Camera*>& List() {
  static std::vector<Camera*> l;
  return l;
}
long long g_seq = 0;
}  // namespace

void Camera::Describe(FieldVisitor& f) {
  f("fieldOfView", fieldOfView);
  f("nearClipPlane", nearClipPlane);
  f("farClipPlane", farClipPlane);
  f("mirror", mirror);
  f("depth", depth);
  f("cullingMask", cullingMask);
  f("clearFlags", clearFlags);
  f("backgroundColor", backgroundColor);
  f("rect", rect);
}

void Camera::OnEnable() {
  if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
  // Runs even if the camera is already listed, so a repeated enable renews its stamp but keeps its
  // place in the list.
  enableSeq_ = ++g_seq;
}
void Camera::OnDisable() { List().erase(std::remove(List().begin(), List().end(), this), List().end()); }
// Covers destruction without a prior OnDisable; erasing an absent pointer changes nothing.
Camera::~Camera() { List().erase(std::remove(List().begin(), List().end(), this), List().end()); }

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out = List();
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->enableSeq_ < b->enableSeq_;
  });
  return out;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : List()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().tag == "MainCamera") return c;
    // List order and stamp order can differ after a repeated enable, so the stamps decide.
    if (!first || c->enableSeq_ < first->enableSeq_) first = c;
  }
  return first;
}

glm::ivec4 Camera::PixelRect(int w, int h) const {
  const glm::vec4 r = glm::clamp(rect, glm::vec4(0), glm::vec4(1));
  const int x = static_cast<int>(std::lround(r.x * w)), y = static_cast<int>(std::lround(r.y * h));
  // At least one pixel each way, because ScreenToViewportPoint divides by these sizes.
  return {x, y, std::max(1, static_cast<int>(std::lround(r.z * w))), std::max(1, static_cast<int>(std::lround(r.w * h)))};
}
glm::ivec4 Camera::pixelRect() const { return PixelRect(std::max(1, Screen::width()), std::max(1, Screen::height())); }

float Camera::aspect() const {
  const glm::ivec4 r = pixelRect();
  return static_cast<float>(r.z) / static_cast<float>(std::max(1, r.w));
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const glm::vec3 p = t.position();
  const Quat q = t.rotation();
  return glm::lookAtLH(p, p + q * glm::vec3(0, 0, 1), q * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::ProjectionMatrix(float a) const {
  const float n = std::max(1e-4f, nearClipPlane);
  // Keeps the depth range from collapsing: near 0.3 with far 0 gives far 0.3003.
  const float f = std::max(n * 1.001f, farClipPlane);
  glm::mat4 p = glm::perspectiveLH_NO(glm::radians(glm::clamp(fieldOfView, 1e-3f, 179.0f)), std::max(1e-4f, a), n, f);
  // Multiplied on the left, the flip negates clip x after projection, so inverting the matrix
  // undoes it too.
  if (mirror) p = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * p;
  return p;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 v = viewMatrix() * glm::vec4(world, 1);
  const glm::vec4 c = projectionMatrix() * v;
  const float w = std::abs(c.w) > 1e-12f ? c.w : 1e-12f;
  // z is the view-space depth, not the projected one, so ViewportToWorldPoint can take it back.
  return {c.x / w * 0.5f + 0.5f, c.y / w * 0.5f + 0.5f, v.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& vp) const {
  const glm::ivec4 r = pixelRect();
  return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}
glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
  const glm::ivec4 r = pixelRect();
  return {(s.x - r.x) / r.z, (s.y - r.y) / r.w, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(const glm::vec3& vp) const {
  const glm::mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
  const glm::vec2 ndc(vp.x * 2 - 1, vp.y * 2 - 1);
  // Clip z runs from -1 at the near plane to 1 at the far plane, matching the _NO projection.
  glm::vec4 a = inv * glm::vec4(ndc, -1, 1), b = inv * glm::vec4(ndc, 1, 1);
  a /= a.w;
  b /= b.w;
  return Ray(glm::vec3(a), glm::vec3(b - a));
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
  const Ray r = ViewportPointToRay(vp);
  const glm::vec3 fwd = transform().forward();
  const glm::vec3 eye = transform().position();
  const float along = glm::dot(r.direction, fwd);
  if (std::abs(along) < 1e-6f) return eye;
  // Dividing by the forward component turns depth into distance along the ray: at 60 degrees off
  // axis, along is 0.5 for a unit direction, so depth 5 needs 10 units.
  return eye + r.direction * (vp.z / along);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

glm::vec3 Camera::right() const { return transform().right(); }

float Camera::PixelsPerUnitAt(float d) const {
  // World height visible at depth d: a 60 degree view at depth 10 spans about 11.55 units, so 1080
  // pixels give about 93.5 per unit.
  const float h = 2.0f * std::max(1e-4f, d) * std::tan(glm::radians(fieldOfView) * 0.5f);
  return static_cast<float>(pixelRect().w) / h;
}

}  // namespace kf
