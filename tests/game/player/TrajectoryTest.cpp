// Trajectory points against a hand computation of semi-implicit Euler.
#include <gtest/gtest.h>

#include "player/Trajectory.h"

namespace kf {
namespace {

TEST(Trajectory, PointsFollowSemiImplicitEulerByHand) {
  const glm::vec3 g(0, -10, 0);
  const auto p = Trajectory::CreateTrajectory(4, 0.1f, 20.0f, glm::vec3(0.6f, 0.8f, 0), g);
  ASSERT_EQ(p.size(), 4u);
  // v0 = (12, 16). Velocity first: v1 = (12, 15) -> p1 = (1.2, 1.5); v2 = (12, 14) -> p2 = (2.4, 2.9);
  // v3 = (12, 13) -> p3 = (3.6, 4.2).
  EXPECT_EQ(p[0], glm::vec3(0));
  const glm::vec3 want[] = {{1.2f, 1.5f, 0}, {2.4f, 2.9f, 0}, {3.6f, 4.2f, 0}};
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[i + 1][c], want[i][c], 1e-5f) << i << "," << c;
}

TEST(Trajectory, TenPointsCoverFortyFiveHundredthsOfASecondAndEdgeCounts) {
  const auto p = Trajectory::CreateTrajectory(10, 0.05f, 0.0f, glm::vec3(0), glm::vec3(0, -9.81f, 0));
  ASSERT_EQ(p.size(), 10u);
  // A zero launch just falls: y9 = -g dt^2 (1 + 2 + ... + 9) = -9.81 * 0.0025 * 45.
  EXPECT_NEAR(p[9].y, -9.81f * 0.0025f * 45.0f, 1e-4f);
  EXPECT_TRUE(Trajectory::CreateTrajectory(0, 0.05f, 1, glm::vec3(0, 1, 0)).empty());
  EXPECT_EQ(Trajectory::CreateTrajectory(1, 0.05f, 1, glm::vec3(0, 1, 0)).size(), 1u);
}

}  // namespace
}  // namespace kf
