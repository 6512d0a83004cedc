#pragma once
// Camera-facing strips through a list of points (lines and trails).
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

namespace kf {

class FrameBuilder;
class Material;

// `width(t)` and `color(t)` are sampled at t in 0..1 along the strip's length.
void EmitRibbon(FrameBuilder& frame, const Material* material, const glm::vec3* points, int count, bool loop,
                const std::function<float(float)>& width, const std::function<glm::vec4(float)>& color);

}  // namespace kf
