#pragma once
// A strip through a list of points, facing the camera, drawn with material 0
// (white unlit when none) times a colour running from startColor to endColor
// and a width running from startWidth to endWidth. Points are in world space,
// or in the object's space when useWorldSpace is off.
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace kf {

class LineRenderer : public Renderer {
 public:
  std::vector<glm::vec3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  bool useWorldSpace = true;
  bool loop = false;

  void Describe(FieldVisitor& f) override;
  void Submit(FrameBuilder& frame) override;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n);
  void SetPosition(int index, const glm::vec3& p);
  glm::vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<glm::vec3>& p) { positions = p; }
  void SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  void SetColors(const glm::vec4& start, const glm::vec4& end) {
    startColor = start;
    endColor = end;
  }
};

}  // namespace kf
