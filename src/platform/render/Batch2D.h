#pragma once
// Screen-space 2D drawing for the interface and the developer overlay: coloured,
// optionally textured triangles in screen pixels (origin bottom-left, y up, as
// Input reports positions), grouped into draw commands by texture, blend mode
// and scissor rectangle. Commands draw in submission order, each over the last.
//
// The render module hands a Batch2D to every overlay callback after the 3D
// frame (RenderModule::AddOverlay); the backend then draws it. Nothing here
// touches the GPU, so headless tests can read back exactly what was drawn.
//
// Colours are RGBA8 packed with r in the lowest byte (see PackColor in
// platform/ui/UiGeometry.h; kf::PackRgba8 below is the same packing). Vertex
// colours are straight (not premultiplied) alpha and multiply the texture.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

class Texture;

struct Vertex2D {
  glm::vec2 position{0};  // screen pixels, bottom-left origin
  glm::vec2 uv{0};        // u right, v down: row 0 of the image is v = 0
  std::uint32_t color = 0xffffffffu;
};

enum class Blend2D : std::uint8_t { Alpha = 0, Additive = 1 };

// Pixels, bottom-left origin, like glScissor.
struct ScissorRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScissorRect&) const = default;
};

struct Batch2DCommand {
  const Texture* texture = nullptr;  // null: untextured (white)
  Blend2D blend = Blend2D::Alpha;
  bool scissorEnabled = false;
  ScissorRect scissor;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

inline std::uint32_t PackRgba8(const glm::vec4& c) {
  auto b = [](float v) { return static_cast<std::uint32_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

class Batch2D {
 public:
  // Starts an empty batch for a screen of this size (pixels).
  void Begin(int screenWidth, int screenHeight);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // State for the geometry that follows. A change only opens a new command
  // when geometry is drawn with it, so redundant calls cost nothing.
  void SetTexture(const Texture* texture);
  void SetBlend(Blend2D blend);
  void SetScissor(const ScissorRect& rect);
  void ClearScissor();
  const Texture* texture() const { return texture_; }
  bool scissorEnabled() const { return scissorOn_; }
  const ScissorRect& scissor() const { return scissor_; }

  // An axis-aligned rectangle. uvMin is the texture coordinate at the
  // rectangle's top-left corner, uvMax at its bottom-right (v runs down).
  void Rect(glm::vec2 min, glm::vec2 max, std::uint32_t color, glm::vec2 uvMin = glm::vec2(0),
            glm::vec2 uvMax = glm::vec2(1));
  // Any quad: corners in order bottom-left, bottom-right, top-right, top-left
  // (any consistent winding works: culling is off for 2D).
  void Quad(const Vertex2D corners[4]);
  // Indexed triangles (indices relative to `vertices`), for fans and rings.
  void Triangles(const Vertex2D* vertices, int vertexCount, const std::uint16_t* indices, int indexCount);

  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<Batch2DCommand>& commands() const { return commands_; }
  bool empty() const { return indices_.empty(); }

 private:
  Batch2DCommand& Current();
  int screenWidth_ = 0, screenHeight_ = 0;
  const Texture* texture_ = nullptr;
  Blend2D blend_ = Blend2D::Alpha;
  bool scissorOn_ = false;
  ScissorRect scissor_;
  std::vector<Vertex2D> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Batch2DCommand> commands_;
};

}  // namespace kf
