#pragma once
// A fading strip left behind a moving object: a point is recorded (after the
// frame's updates) whenever the object has moved minVertexDistance since the
// last one, and each point lives `time` seconds of game time. Width and colour
// run from the head (start) to the tail (end).
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace kf {

class TrailRenderer : public Renderer {
 public:
  float time = 0.5f;
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1, 1, 1, 0};
  float minVertexDistance = 0.05f;
  bool emitting = true;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void LateUpdate() override;
  void Submit(FrameBuilder& frame) override;

  // Recorded points, oldest first.
  int positionCount() const { return static_cast<int>(points_.size()); }
  glm::vec3 GetPosition(int index) const;
  void Clear() { points_.clear(); }

 private:
  struct Point {
    glm::vec3 position;
    double born;
  };
  std::vector<Point> points_;
};

}  // namespace kf
