#pragma once
// Interface geometry. A Graphic builds a UiMesh in its own space (triangles,
// atlas coordinates, page); each frame the canvas pass maps it to screen pixels
// into the UiDrawList with its colour. The draw list is what the renderer
// draws: one command per run of triangles sharing an atlas page and a clip
// rectangle, so its command count is the frame's interface draw calls.
#include <cstdint>
#include <vector>

#include "platform/ui/UiGeometry.h"

namespace kf {

struct UiMeshVertex {
  glm::vec2 pos;
  glm::vec2 uv;
  int page;
  float alpha = 1.0f;  // extra coverage (soft edges); multiplies the colour's alpha
};

struct UiMesh {
  std::vector<UiMeshVertex> vertices;  // triangles, three per face
  void Clear() { vertices.clear(); }
  // A quad of rect `r` showing atlas coordinates uv0 (at r.min) .. uv1 (at r.max).
  void AddQuad(const UiRect& r, glm::vec2 uv0, glm::vec2 uv1, int page);
  void AddTriangle(const UiMeshVertex& a, const UiMeshVertex& b, const UiMeshVertex& c);
};

struct UiDrawVertex {
  glm::vec2 pos;  // screen pixels, bottom-left origin
  glm::vec2 uv;   // atlas page coordinates, v down
  std::uint32_t color;  // RGBA8, r in the lowest byte
};

struct UiDrawCmd {
  int page = 0;
  std::uint32_t first = 0, count = 0;  // vertices
  bool clipped = false;
  UiRect clip;  // screen pixels
};

// One Append's run of vertices on one page, with the screen box it covers
// (inside its clip): what Batch may move past geometry it does not touch.
struct UiDrawPiece {
  int page = 0;
  std::uint32_t first = 0, count = 0;
  bool clipped = false;
  UiRect clip;
  glm::vec2 lo{0.0f}, hi{0.0f};
};

struct UiDrawList {
  std::vector<UiDrawVertex> vertices;
  std::vector<UiDrawCmd> cmds;
  std::vector<UiDrawPiece> pieces;
  void Clear() {
    vertices.clear();
    cmds.clear();
    pieces.clear();
  }
  // With snapQuads, each quad (six vertices) moves to start on a whole pixel:
  // glyph bitmaps then land texel for pixel and stay sharp.
  void Append(const UiMesh& mesh, const Affine2& toScreen, const Color& color, const UiRect* clip,
              bool snapQuads = false);
  // Regroups the geometry by atlas page and clip so that it draws in fewer
  // commands, and the picture stays the same: a piece only moves ahead of
  // pieces it does not overlap, so wherever two pieces cover the same pixel
  // they still draw in the order they were appended. A list of more than
  // kMaxBatchPieces pieces is left as it is (the overlap test is quadratic).
  void Batch();
  static constexpr std::size_t kMaxBatchPieces = 4096;
};

}  // namespace kf
