/*
 * Collects 2D geometry into one vertex list, one index list and a list of draw commands. Begin
 * resets all of it; the state setters only remember values, and Rect and Quad both end in
 * Triangles, which asks Current for the command to extend.
 */
#include "platform/render/Batch2D.h"

namespace kf {

void Batch2D::Begin(int screenWidth, int screenHeight) {
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  texture_ = nullptr;
  blend_ = Blend2D::Alpha;
  scissorOn_ = false;
  vertices_.clear();
  indices_.clear();
  commands_.clear();
}

void Batch2D::SetTexture(const Texture* texture) { texture_ = texture; }
void Batch2D::SetBlend(Blend2D blend) { blend_ = blend; }
void Batch2D::SetScissor(const ScissorRect& rect) {
  scissorOn_ = true;
  scissor_ = rect;
}
void Batch2D::ClearScissor() { scissorOn_ = false; }

// The command the next geometry joins: the last one if its state matches.
Batch2DCommand& Batch2D::Current() {
  if (!commands_.empty()) {
    Batch2DCommand& c = commands_.back();
    // The scissor rectangles are compared only while scissoring is on, so a stale one does not
    // split a batch.
    if (c.texture == texture_ && c.blend == blend_ && c.scissorEnabled == scissorOn_ &&
        (!scissorOn_ || c.scissor == scissor_))
      return c;
  }
  Batch2DCommand c;
  c.texture = texture_;
  c.blend = blend_;
  c.scissorEnabled = scissorOn_;
  c.scissor = scissorOn_ ? scissor_ : ScissorRect{};
  c.firstIndex = static_cast<std::uint32_t>(indices_.size());
  commands_.push_back(c);
  return commands_.back();
}

// The v coordinates are swapped because y runs up the screen while v runs down the image.
void Batch2D::Rect(glm::vec2 min, glm::vec2 max, std::uint32_t color, glm::vec2 uvMin, glm::vec2 uvMax) {
  Vertex2D v[4];
  v[0] = {{min.x, min.y}, {uvMin.x, uvMax.y}, color};
  v[1] = {{max.x, min.y}, {uvMax.x, uvMax.y}, color};
  v[2] = {{max.x, max.y}, {uvMax.x, uvMin.y}, color};
  v[3] = {{min.x, max.y}, {uvMin.x, uvMin.y}, color};
  Quad(v);
}

void Batch2D::Quad(const Vertex2D corners[4]) {
  static const std::uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  Triangles(corners, 4, kQuad, 6);
}

void Batch2D::Triangles(const Vertex2D* vertices, int vertexCount, const std::uint16_t* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  // Must come before the indices are appended, since a new command takes its firstIndex from the
  // current index count.
  Batch2DCommand& c = Current();
  // Shifts local indices into the shared list: with 4 vertices already stored, local index 2
  // becomes 6.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  for (int i = 0; i < indexCount; ++i) {
    // An index past the vertices would read another widget's geometry: clamp it.
    const std::uint32_t local = indices[i] < vertexCount ? indices[i] : static_cast<std::uint32_t>(vertexCount - 1);
    indices_.push_back(base + local);
  }
  c.indexCount += static_cast<std::uint32_t>(indexCount);
}

}  // namespace kf
