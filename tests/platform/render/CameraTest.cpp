/*
 * Checks how a camera maps world points to screen pixels and back, and which camera counts as the
 * main one. The parameterised test sends a point to the screen, then returns by two routes, a ray
 * and a direct unprojection, and both must meet the starting point. The other tests pin down the
 * conventions the round trip alone can't show, such as the screen origin, the sign of depth and
 * the mirrored x axis. Sizes are fixed at 1280 x 720 where pixel values matter.
 */
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "RenderFixture.h"

namespace kf::test {
namespace {

// Removes the part of d that runs along the ray and measures what is left, which needs a
// unit-length direction. With the origin at zero, direction +z and p = (3, 0, 5), the remainder is
// (3, 0, 0) and the distance 3.
float DistanceToRay(const Ray& r, const glm::vec3& p) {
  const glm::vec3 d = p - r.origin;
  return glm::length(d - r.direction * glm::dot(d, r.direction));
}

struct ProjectionCase {
  glm::vec3 cameraPos, cameraEuler;
  float fov;
  bool mirror;
  glm::vec3 point;
};

class ProjectionRoundTrip : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(ProjectionRoundTrip, ScreenRayPassesThroughThePoint) {
  RenderEngine re(false, 1280, 720);
  const ProjectionCase& c = GetParam();
  Camera* cam = re.AddCamera(c.cameraPos, c.cameraEuler, c.fov);
  cam->mirror = c.mirror;
  const glm::vec3 s = cam->WorldToScreenPoint(c.point);
  ASSERT_GT(s.z, 0) << "the point is in front of the camera";
  const Ray ray = cam->ScreenPointToRay(glm::vec2(s));
  // The allowance grows with distance, as float error does: in the first case the point is about
  // 14.4 units away, which allows about 0.0145.
  EXPECT_LT(DistanceToRay(ray, c.point), 1e-3f * glm::length(c.point - c.cameraPos) + 1e-4f);
  // DistanceToRay measures to the endless line, so a ray pointing backwards would pass the check
  // above; this one catches it.
  EXPECT_GT(glm::dot(c.point - ray.origin, ray.direction), 0) << "the ray points towards the point";
  // Here s.z matters as well: it is the depth at which the pixel is placed back in the world.
  const glm::vec3 back = cam->ScreenToWorldPoint(s);
  EXPECT_LT(glm::distance(back, c.point), 2e-3f * glm::length(c.point - c.cameraPos) + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cameras, ProjectionRoundTrip,
                         ::testing::Values(ProjectionCase{{0, 2, -14}, {0, 0, 0}, 60, false, {3, 1, 0}},
                                           ProjectionCase{{0, 2, -14}, {0, 0, 0}, 60, true, {-4, 5, 2}},
                                           ProjectionCase{{5, 3, -10}, {10, -20, 0}, 40, false, {1, 0, 0}},
                                           ProjectionCase{{-2, 8, -6}, {35, 15, 5}, 75, true, {0, 0, 4}},
                                           ProjectionCase{{0, 0, 0}, {0, 90, 0}, 50, false, {10, 1, -1}}));

TEST(Camera, LooksAlongPlusZWithScreenOriginBottomLeft) {
  RenderEngine re(false, 1280, 720);
  Camera* cam = re.AddCamera({0, 0, -10});
  const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 640, 1e-2);
  EXPECT_NEAR(centre.y, 360, 1e-2);
  EXPECT_NEAR(centre.z, 10, 1e-4) << "z is the depth along the camera's forward axis";
  const glm::vec3 upRight = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_GT(upRight.x, 640) << "world +x is screen right";
  EXPECT_GT(upRight.y, 360) << "world +y is screen up (origin bottom-left)";
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0) << "behind the camera";
}

TEST(Camera, MirroringFlipsScreenX) {
  RenderEngine re(false, 1280, 720);
  Camera* cam = re.AddCamera({1, 2, -12}, {5, 10, 0});
  for (const glm::vec3 p : {glm::vec3(3, 1, 0), glm::vec3(-6, 4, 3), glm::vec3(0, 0, 0)}) {
    cam->mirror = false;
    const glm::vec3 a = cam->WorldToScreenPoint(p);
    cam->mirror = true;
    const glm::vec3 b = cam->WorldToScreenPoint(p);
    // Mirroring reflects about the middle column, x = 640: a point at 700 moves to 580, while
    // height and depth stay put.
    EXPECT_NEAR(b.x, 1280 - a.x, 1e-2);
    EXPECT_NEAR(b.y, a.y, 1e-2);
    EXPECT_NEAR(b.z, a.z, 1e-4);
  }
}

TEST(Camera, MainPrefersTheTaggedCameraAndSkipsDisabledOnes) {
  RenderEngine re(false);
  GameObject* a = re.scene().CreateObject("A");
  // Created before the tagged camera, so picking simply the first one would fail the next check.
  auto* ca = a->AddComponent<Camera>();
  Camera* tagged = re.AddCamera({0, 0, 0});
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), ca);
  // Switches off the whole object, where the step above disabled only the component; both must
  // rule a camera out.
  a->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace kf::test
